/*
 * Draws rectangles, lines and single pixels through a DC. A drawing call finds the DC's record,
 * makes a Target from it, shifts its logical coordinates by the target's origin and resolves the
 * colour for that target before touching pixels. Calls that ask Begin not to settle everything
 * must call SettleBeforeDrawing for their own rectangle before they read or write. Code that
 * writes pixels itself reports the area through MarkDrawn afterwards. MoveToEx and LineTo share
 * the current position in the DC's state, which is kept in logical coordinates.
 */
#include "platform/gdi/Draw.h"

#include "platform/gdi/GdiTypes.h"
#include "internal/Raster.h"
#include "internal/Rects.h"

#include <cstdlib>

using namespace gdi_internal;

namespace {

// The DC and its target for a drawing call; null when there is none.
DcRecord* Begin(HDC dc, const char* function, Target* target, bool settleAll = true) {
  // With settleAll false the caller takes over the settling, limited to the rectangle it touches.
  DcRecord* record = FindDc(dc, function);
  if (record == nullptr || !MakeTarget(*record, target, settleAll)) return nullptr;
  return record;
}

RECT ToSurface(const Target& target, const RECT& logical) {
  return Offset(Clamped(logical), target.Origin.x, target.Origin.y);
}

// Width 0 still draws one pixel, and 1024 is the cap that bounds the square LineTo plots at each
// step.
int PenWidth(const LOGPEN& pen) { return std::max(1, std::min(pen.lopnWidth.x, 1024)); }

// Serves FillRect and FrameRect. A null brush or an empty rectangle counts as success with nothing
// drawn; false is for a bad DC, rectangle or brush.
bool FillWithBrush(HDC dc, const RECT* rect, HBRUSH brush, const char* function, bool frame) {
  Target target;
  DcRecord* record = Begin(dc, function, &target, false);
  if (record == nullptr || rect == nullptr) return false;
  const LOGBRUSH* log = BrushOf(brush);
  if (log == nullptr) {
    ReportInvalidHandle(function);
    return false;
  }
  if (log->lbStyle == BS_NULL) return true;
  const Pixel value = ResolveColor(*record, log->lbColor, target.View.Mono);
  const RECT r = ToSurface(target, *rect);
  if (IsEmpty(r)) return true;
  // Done only after the early returns, so a call that draws nothing settles nothing here.
  SettleBeforeDrawing(target, r);
  if (!frame) {
    FillArea(target, r, value);
  } else {
    // Four strips one pixel thick, just inside the edges. They overlap at the corners, which is
    // harmless as they write the same value.
    FillArea(target, RECT{r.left, r.top, r.right, r.top + 1}, value);
    FillArea(target, RECT{r.left, r.bottom - 1, r.right, r.bottom}, value);
    FillArea(target, RECT{r.left, r.top, r.left + 1, r.bottom}, value);
    FillArea(target, RECT{r.right - 1, r.top, r.right, r.bottom}, value);
  }
  return true;
}

}  // namespace

int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
  return FillWithBrush(dc, rect, brush, "FillRect", false) ? 1 : 0;
}

int FrameRect(HDC dc, const RECT* rect, HBRUSH brush) {
  return FillWithBrush(dc, rect, brush, "FrameRect", true) ? 1 : 0;
}

void InvertRect(HDC dc, const RECT* rect) {
  Target target;
  if (Begin(dc, "InvertRect", &target) == nullptr || rect == nullptr) return;
  InvertArea(target, ToSurface(target, *rect));
}

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
  Target target;
  DcRecord* record = Begin(dc, "Rectangle", &target);
  if (record == nullptr) return FALSE;
  const RECT r = ToSurface(target, Normalized(left, top, right, bottom));
  const LOGPEN* pen = PenOf(record->State.Pen);
  const LOGBRUSH* brush = BrushOf(record->State.Brush);
  const bool outlined = pen && pen->lopnStyle != PS_NULL;
  // Without an outline the fill stops one pixel short at the right and bottom: 0, 0, 10, 10 fills
  // 0 to 8 each way.
  RECT inside{r.left, r.top, r.right - 1, r.bottom - 1};
  if (outlined) {
    const int w = PenWidth(*pen);
    // The outline lies wholly inside the rectangle, so a pen of width 2 on 0, 0, 10, 10 leaves 2
    // to 7 for the brush.
    inside = RECT{r.left + w, r.top + w, r.right - w, r.bottom - w};
  }
  if (brush && brush->lbStyle != BS_NULL && !IsEmpty(inside)) {
    FillArea(target, inside, ResolveColor(*record, brush->lbColor, target.View.Mono));
  }
  if (outlined) {
    // A pen thicker than the shape is cut to its longer side, and the min and max below keep each
    // strip within r. With 10 by 4 and a pen of 20, w is 10 and the top strip ends at the bottom
    // edge.
    const int w = std::min(PenWidth(*pen), std::max(r.right - r.left, r.bottom - r.top));
    const Pixel value = ResolveColor(*record, pen->lopnColor, target.View.Mono);
    FillArea(target, RECT{r.left, r.top, r.right, std::min(r.top + w, r.bottom)}, value);
    FillArea(target, RECT{r.left, std::max(r.bottom - w, r.top), r.right, r.bottom}, value);
    FillArea(target, RECT{r.left, r.top, std::min(r.left + w, r.right), r.bottom}, value);
    FillArea(target, RECT{std::max(r.right - w, r.left), r.top, r.right, r.bottom}, value);
  }
  return TRUE;
}

// Changes only the state, so it needs no target and works even where nothing could be drawn.
BOOL MoveToEx(HDC dc, int x, int y, POINT* old) {
  DcRecord* record = FindDc(dc, "MoveTo");
  if (record == nullptr) return FALSE;
  if (old) *old = record->State.Position;
  record->State.Position = POINT{x, y};
  return TRUE;
}

DWORD MoveTo(HDC dc, int x, int y) {
  POINT old;
  if (!MoveToEx(dc, x, y, &old)) return 0;
  // x goes in the low word and y in the high word, each cut to 16 bits. A previous position of (0,
  // 0) gives 0, the same as failure.
  return static_cast<DWORD>(MAKELPARAM(static_cast<WORD>(old.x), static_cast<WORD>(old.y)));
}

DWORD GetCurrentPosition(HDC dc) {
  DcRecord* record = FindDc(dc, "GetCurrentPosition");
  if (record == nullptr) return 0;
  const POINT p = record->State.Position;
  return static_cast<DWORD>(MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
}

namespace {

// i/steps of the way along d, rounded to the nearest pixel; a tie goes
// towards the start, as Bresenham's walk does.
long long Along(long long i, long long d, long long steps) {
  // Works on the magnitude so that both directions round alike. For i = 2, d = 3, steps = 4 the
  // exact value is 1.5, and (12 + 3) / 8 gives 1.
  const long long magnitude = (2 * i * std::llabs(d) + steps - 1) / (2 * steps);
  return d < 0 ? -magnitude : magnitude;
}

// The steps i in [0, steps) whose point can land within box: a line far
// outside the surface is not walked pixel by pixel.
void VisibleSteps(double x0, double y0, double dx, double dy, long long steps, const RECT& box,
                  long long* first, long long* last) {
  // Narrows the range of steps by each axis in turn. With x0 = -1000, dx = 2000, 2000 steps and a
  // box from -1 to 101, the x axis leaves 997 to 1103, widened at the end to 996 up to 1105.
  double lo = 0, hi = static_cast<double>(steps);
  auto limit = [&](double p0, double d, double min, double max) {
    if (d == 0) {
      // This axis never changes, so the line misses the box; hi = -1 leaves at most step 0, which
      // the caller's own box test rejects.
      if (p0 < min || p0 > max) hi = -1;
      return;
    }
    double a = (min - p0) * steps / d, b = (max - p0) * steps / d;
    // A negative d reaches max before min.
    if (a > b) std::swap(a, b);
    lo = std::max(lo, a);
    hi = std::min(hi, b);
  };
  // The margin allows for rounding to pixels; extra steps cost little because the caller tests
  // each point.
  limit(x0, dx, box.left - 2.0, box.right + 2.0);
  limit(y0, dy, box.top - 2.0, box.bottom + 2.0);
  *first = std::max<long long>(0, static_cast<long long>(lo) - 1);
  *last = std::min<long long>(steps, static_cast<long long>(hi) + 2);
}

}  // namespace

BOOL LineTo(HDC dc, int x, int y) {
  DcRecord* record = FindDc(dc, "LineTo");
  if (record == nullptr) return FALSE;
  const POINT from = record->State.Position;
  // Moved before anything can return, so the position advances even with a null pen or no visible
  // area.
  record->State.Position = POINT{x, y};
  Target target;
  if (!MakeTarget(*record, &target)) return FALSE;
  const LOGPEN* pen = PenOf(record->State.Pen);
  if (pen == nullptr || pen->lopnStyle == PS_NULL || target.Clips.empty()) return TRUE;
  const Pixel value = ResolveColor(*record, pen->lopnColor, target.View.Mono);
  const int w = PenWidth(*pen);
  // Points of the line in surface coordinates, the end point excluded:
  // point i lies i/steps of the way along.
  // Coordinates held within +-2^29 keep the products below from overflowing.
  auto hold = [](int v) { return static_cast<long long>(std::clamp(v, -(1 << 29), 1 << 29)); };
  const long long x0 = hold(from.x) + target.Origin.x;
  const long long y0 = hold(from.y) + target.Origin.y;
  const long long dx = hold(x) - hold(from.x);
  const long long dy = hold(y) - hold(from.y);
  const long long steps = std::max(std::llabs(dx), std::llabs(dy));
  if (steps == 0) return TRUE;
  // One box around all clip rectangles, widened by the pen width so that squares reaching in from
  // outside are kept.
  RECT box = target.Clips.front();
  for (const RECT& c : target.Clips) {
    box = RECT{std::min(box.left, c.left), std::min(box.top, c.top), std::max(box.right, c.right),
               std::max(box.bottom, c.bottom)};
  }
  box = RECT{box.left - w, box.top - w, box.right + w, box.bottom + w};
  long long first = 0, last = 0;
  VisibleSteps(static_cast<double>(x0), static_cast<double>(y0), static_cast<double>(dx),
               static_cast<double>(dy), steps, box, &first, &last);
  // Starts inside out, so the first point sets all four sides and it stays empty if no point is
  // drawn.
  RECT drawn{box.right, box.bottom, box.left, box.top};
  for (long long i = first; i < last; ++i) {
    // Centres the pen's square on the point: width 3 covers one pixel to either side.
    const long long px = x0 + Along(i, dx, steps) - w / 2;
    const long long py = y0 + Along(i, dy, steps) - w / 2;
    // Tested as long long, before the narrowing to int.
    if (px < box.left || px >= box.right || py < box.top || py >= box.bottom) continue;
    const int ix = static_cast<int>(px), iy = static_cast<int>(py);
    for (int yy = 0; yy < w; ++yy) {
      for (int xx = 0; xx < w; ++xx) Plot(target, ix + xx, iy + yy, value);
    }
    drawn = RECT{std::min(drawn.left, ix), std::min(drawn.top, iy), std::max(drawn.right, ix + w),
                 std::max(drawn.bottom, iy + w)};
  }
  if (!IsEmpty(drawn)) MarkDrawn(target, drawn);
  return TRUE;
}

COLORREF SetPixel(HDC dc, int x, int y, COLORREF color) {
  Target target;
  DcRecord* record = Begin(dc, "SetPixel", &target, false);
  if (record == nullptr) return CLR_INVALID;
  const RECT p = ToSurface(target, RECT{x, y, x + 1, y + 1});
  if (!Inside(target, p.left, p.top)) return CLR_INVALID;
  SettleBeforeDrawing(target, p);
  const Pixel value = ResolveColor(*record, color, target.View.Mono);
  target.View.Row(p.top)[p.left] = value;
  MarkDrawn(target, p);
  // Returns the colour actually stored, which can differ from the one asked for once it is
  // resolved for the target.
  return ColorFromPixel(value);
}

COLORREF GetPixel(HDC dc, int x, int y) {
  Target target;
  if (Begin(dc, "GetPixel", &target, false) == nullptr) return CLR_INVALID;
  const RECT p = ToSurface(target, RECT{x, y, x + 1, y + 1});
  if (!Inside(target, p.left, p.top)) return CLR_INVALID;
  // Reading needs settled pixels as much as writing does.
  SettleBeforeDrawing(target, p);
  return ColorFromPixel(target.View.Row(p.top)[p.left]);
}
