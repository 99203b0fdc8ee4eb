// BitBlt, StretchBlt and PatBlt. Unscaled copies go row by row with
// memmove; scaled ones map destination columns to source columns once per
// call. When source and destination share pixels and overlap, the source
// is copied aside first so that the result is as if read before writing.
#include "platform/gdi/Blit.h"

#include "platform/gdi/PixelCopy.h"
#include "platform/backend/Framebuffer.h"
#include "internal/Rects.h"
#include "internal/Target.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

using namespace gdi_internal;

namespace {

enum class Rop {
  SrcCopy,
  SrcPaint,
  SrcAnd,
  SrcInvert,
  NotSrcCopy,
  DstInvert,
  PatCopy,
  PatInvert,
  Blackness,
  Whiteness
};

bool RopFromCode(DWORD code, Rop* rop) {
  switch (code) {
    case SRCCOPY: *rop = Rop::SrcCopy; return true;
    case SRCPAINT: *rop = Rop::SrcPaint; return true;
    case SRCAND: *rop = Rop::SrcAnd; return true;
    case SRCINVERT: *rop = Rop::SrcInvert; return true;
    case NOTSRCCOPY: *rop = Rop::NotSrcCopy; return true;
    case DSTINVERT: *rop = Rop::DstInvert; return true;
    case PATCOPY: *rop = Rop::PatCopy; return true;
    case PATINVERT: *rop = Rop::PatInvert; return true;
    case BLACKNESS: *rop = Rop::Blackness; return true;
    case WHITENESS: *rop = Rop::Whiteness; return true;
    default: return false;
  }
}

bool UsesSource(Rop rop) { return rop <= Rop::NotSrcCopy; }
bool UsesPattern(Rop rop) { return rop == Rop::PatCopy || rop == Rop::PatInvert; }

// One row of n pixels; src is null for the operations without a source.
void ApplyRow(Rop rop, Pixel* dst, const Pixel* src, Pixel pattern, int n) {
  switch (rop) {
    case Rop::SrcCopy:
      if (src != nullptr) std::memmove(dst, src, static_cast<std::size_t>(n) * sizeof(Pixel));
      break;
    case Rop::SrcPaint:
      for (int i = 0; i < n; ++i) dst[i] |= src[i];
      break;
    case Rop::SrcAnd:
      for (int i = 0; i < n; ++i) dst[i] &= src[i];
      break;
    case Rop::SrcInvert:
      for (int i = 0; i < n; ++i) dst[i] ^= src[i];
      break;
    case Rop::NotSrcCopy:
      for (int i = 0; i < n; ++i) dst[i] = ~src[i] & PIXEL_WHITE;
      break;
    case Rop::DstInvert:
      for (int i = 0; i < n; ++i) dst[i] ^= PIXEL_WHITE;
      break;
    case Rop::PatCopy: std::fill_n(dst, n, pattern); break;
    case Rop::PatInvert:
      for (int i = 0; i < n; ++i) dst[i] ^= pattern;
      break;
    case Rop::Blackness: std::fill_n(dst, n, PIXEL_BLACK); break;
    case Rop::Whiteness: std::fill_n(dst, n, PIXEL_WHITE); break;
  }
}

// Between monochrome and colour surfaces, pixels change as on Windows: a
// monochrome source gives the destination's text colour for black and
// its background colour for white; a colour source gives white where it
// has the source DC's background colour and black elsewhere.
struct Conversion {
  enum class Kind { None, MonoToColour, ColourToMono } Type = Kind::None;
  Pixel Fore = 0;
  Pixel Back = 0;
  void Apply(Pixel* row, int n) const {
    if (Type == Kind::MonoToColour) {
      for (int i = 0; i < n; ++i) row[i] = row[i] == PIXEL_BLACK ? Fore : Back;
    } else if (Type == Kind::ColourToMono) {
      for (int i = 0; i < n; ++i) row[i] = row[i] == Back ? PIXEL_WHITE : PIXEL_BLACK;
    }
  }
};

struct Source {
  SurfaceView View;
  RECT Area;  // surface coordinates; may reach outside the surface
};

// The source index for destination index i of n, nearest pixel, from the
// centre of the destination pixel.
int MapIndex(int i, int n, int sourceN, bool mirror) {
  const long long t = mirror ? n - 1 - i : i;
  return static_cast<int>((2 * t + 1) * sourceN / (2LL * n));
}

// A picture kept expanded, copied whole to the screen while the display
// holds pictures: its area is owed to the picture instead of copied, and
// the display copies it from its own copy. False when pictures are not
// held (nothing owed).
bool OweToHeldPicture(const Target& target, const RECT& dst, const Source& src, const RECT& area) {
  Framebuffer& screen = ScreenFramebuffer();
  if (!screen.HoldsPictures()) return false;
  std::shared_ptr<const SharedPicture> picture = RepeatedSourcePicture(src.View);
  if (picture == nullptr) return false;
  for (const RECT& clip : target.Clips) {
    const RECT r = Intersect(area, clip);
    if (IsEmpty(r)) continue;
    screen.Owe(r, picture, POINT{src.Area.left + (r.left - dst.left), src.Area.top + (r.top - dst.top)});
  }
  return true;
}

void CopyUnscaled(const Target& target, const RECT& dst, const Source& src, Rop rop,
                  const Conversion& conversion) {
  // The part of dst whose source lies inside the source surface.
  RECT area = dst;
  area.left = std::max(area.left, dst.left - src.Area.left);
  area.top = std::max(area.top, dst.top - src.Area.top);
  area.right = std::min(area.right, dst.left + (src.View.Width - src.Area.left));
  area.bottom = std::min(area.bottom, dst.top + (src.View.Height - src.Area.top));
  std::vector<Pixel> row;
  // A packed source's plain copy expands straight into the destination,
  // or copies the pixels kept expanded of a picture copied again and again.
  const bool direct = src.View.Packed != Packing::None && rop == Rop::SrcCopy &&
                      conversion.Type == Conversion::Kind::None && !IsEmpty(area);
  const long long areaPixels =
      IsEmpty(area) ? 0 : static_cast<long long>(area.right - area.left) * (area.bottom - area.top);
  const Pixel* expanded = direct ? RepeatedSourcePixels(src.View, areaPixels) : nullptr;
  if (expanded != nullptr && target.Screen && OweToHeldPicture(target, dst, src, area)) return;
  // A surface that is not packed, copied onto a screen that holds pictures
  // again and again with the same pixels (the show's cell, while its
  // border stays as it is), is held as a packed picture is.
  const bool plainToHeld = src.View.Packed == Packing::None && target.Screen && rop == Rop::SrcCopy &&
                           conversion.Type == Conversion::Kind::None && !IsEmpty(area) &&
                           ScreenFramebuffer().HoldsPictures();
  if (plainToHeld && RepeatedSourcePixels(src.View, areaPixels) != nullptr &&
      OweToHeldPicture(target, dst, src, area)) {
    return;
  }
  // A plain copy whose source covers it writes every pixel of dst.
  const bool overwrites = rop == Rop::SrcCopy && conversion.Type == Conversion::Kind::None && !IsEmpty(area) &&
                          area.left == dst.left && area.top == dst.top && area.right == dst.right &&
                          area.bottom == dst.bottom;
  if (overwrites) {
    ForgetBeforeOverwriting(target, dst);
  } else {
    SettleBeforeDrawing(target, dst);
  }
  const bool pastCache =
      expanded != nullptr && CopiesPastCache(areaPixels * static_cast<long long>(sizeof(Pixel)), target.Screen);
  for (const RECT& clip : target.Clips) {
    const RECT r = Intersect(area, clip);
    if (IsEmpty(r)) continue;
    const int n = r.right - r.left;
    const int sx = src.Area.left + (r.left - dst.left);
    row.resize(static_cast<std::size_t>(n));
    for (int y = r.top; y < r.bottom; ++y) {
      if (expanded != nullptr) {
        const Pixel* from = expanded + static_cast<std::ptrdiff_t>(src.Area.top + (y - dst.top)) * src.View.Width + sx;
        if (pastCache) {
          CopyRowPastCache(target.View.Row(y) + r.left, from, static_cast<std::size_t>(n));
        } else {
          std::copy(from, from + n, target.View.Row(y) + r.left);
        }
        continue;
      }
      if (direct && src.View.Packed == Packing::Uniform) {
        std::fill_n(target.View.Row(y) + r.left, n, src.View.Colours[0]);
        continue;
      }
      if (direct) {
        src.View.ReadRow(src.Area.top + (y - dst.top), sx, n, target.View.Row(y) + r.left);
        continue;
      }
      const Pixel* from = src.View.ReadRow(src.Area.top + (y - dst.top), sx, n, row.data());
      if (conversion.Type != Conversion::Kind::None) {
        if (from != row.data()) std::copy(from, from + n, row.begin());
        conversion.Apply(row.data(), n);
        from = row.data();
      }
      ApplyRow(rop, target.View.Row(y) + r.left, from, 0, n);
    }
  }
  if (pastCache) FinishPastCache();
}

void CopyScaled(const Target& target, const RECT& dst, const Source& src, bool mirrorX,
                bool mirrorY, Rop rop, const Conversion& conversion) {
  const int dw = dst.right - dst.left;
  const int dh = dst.bottom - dst.top;
  const int sw = src.Area.right - src.Area.left;
  const int sh = src.Area.bottom - src.Area.top;
  // Only the columns that some clip rectangle reaches are mapped, so a
  // huge destination costs no more than the surface it lands on.
  int first = dst.right;
  int last = dst.left;
  for (const RECT& clip : target.Clips) {
    const RECT r = Intersect(dst, clip);
    if (IsEmpty(r)) continue;
    first = std::min(first, r.left);
    last = std::max(last, r.right);
  }
  if (first >= last) return;
  // Source column of each destination column, -1 where outside the source.
  std::vector<int> columns(static_cast<std::size_t>(last - first));
  for (int x = first; x < last; ++x) {
    const int sx = src.Area.left + MapIndex(x - dst.left, dw, sw, mirrorX);
    columns[static_cast<std::size_t>(x - first)] = sx >= 0 && sx < src.View.Width ? sx : -1;
  }
  std::vector<Pixel> row;
  std::vector<Pixel> sourceRow;
  if (src.View.Packed != Packing::None) sourceRow.resize(static_cast<std::size_t>(src.View.Width));
  for (const RECT& clip : target.Clips) {
    const RECT r = Intersect(dst, clip);
    if (IsEmpty(r)) continue;
    const int n = r.right - r.left;
    const int* map = columns.data() + (r.left - first);
    const bool whole = std::find(map, map + n, -1) == map + n;
    for (int y = r.top; y < r.bottom; ++y) {
      const int sy = src.Area.top + MapIndex(y - dst.top, dh, sh, mirrorY);
      if (sy < 0 || sy >= src.View.Height) continue;
      const Pixel* from = src.View.ReadRow(sy, 0, src.View.Width, sourceRow.data());
      Pixel* to = target.View.Row(y) + r.left;
      row.resize(static_cast<std::size_t>(n));
      for (int i = 0; i < n; ++i) row[static_cast<std::size_t>(i)] = map[i] >= 0 ? from[map[i]] : 0;
      conversion.Apply(row.data(), n);
      if (whole) {
        ApplyRow(rop, to, row.data(), 0, n);
      } else {
        for (int i = 0; i < n; ++i) {
          if (map[i] >= 0) ApplyRow(rop, to + i, row.data() + i, 0, 1);
        }
      }
    }
  }
}

// A plain copy that fills a whole colour bitmap, unclipped, from pixels
// of fewer than 257 colours (the show's copy of a screen of background
// and text) is kept one byte a pixel: true when it was made so.
bool CopyWholeBitmapPacked(const char* function, const DcRecord& destDc, int x, int y, int width, int height,
                           HDC source, int sourceX, int sourceY, Rop rop) {
  if (rop != Rop::SrcCopy || destDc.Kind != DcKind::Memory || destDc.State.Clipped || x != 0 || y != 0) {
    return false;
  }
  GdiObject* object = FindObject(destDc.State.Bitmap);
  BitmapData* bitmap = object ? object->As<BitmapData>() : nullptr;
  if (bitmap == nullptr || bitmap->Image.BitsPixel == 1 || width != bitmap->Image.Width ||
      height != bitmap->Image.Height) {
    return false;
  }
  DcRecord* sourceDc = FindDc(source, function);
  SurfaceView view;
  POINT origin;
  if (sourceDc == nullptr || !MakeSource(*sourceDc, &view, &origin) || view.Pixels == nullptr || view.Mono ||
      view.Pixels == bitmap->Image.Pixels.data()) {
    return false;
  }
  const int left = sourceX + origin.x;
  const int top = sourceY + origin.y;
  if (left < 0 || top < 0 || left + width > view.Width || top + height > view.Height) return false;
  return PackCopyOf(bitmap->Image, view, left, top);
}

BOOL Transfer(const char* function, HDC dest, int x, int y, int width, int height, HDC source,
              int sourceX, int sourceY, int sourceWidth, int sourceHeight, DWORD code) {
  DcRecord* destDc = FindDc(dest, function);
  if (destDc == nullptr) return FALSE;
  Rop rop;
  if (!RopFromCode(code, &rop)) {
    ReportOnce(function, "raster operation not supported");
    return FALSE;
  }
  if (source != nullptr && width == sourceWidth && height == sourceHeight &&
      CopyWholeBitmapPacked(function, *destDc, x, y, width, height, source, sourceX, sourceY, rop)) {
    return TRUE;
  }
  Target target;
  if (!MakeTarget(*destDc, &target, false)) return FALSE;
  const RECT dst = Offset(FromExtent(x, y, width, height), target.Origin.x, target.Origin.y);
  if (IsEmpty(dst)) return TRUE;

  if (!UsesSource(rop)) {
    Pixel pattern = 0;
    if (UsesPattern(rop)) {
      GdiObject* object = FindObject(destDc->State.Brush);
      BrushData* brush = object ? object->As<BrushData>() : nullptr;
      if (brush == nullptr || brush->Log.lbStyle == BS_NULL) return TRUE;
      pattern = ResolveColor(*destDc, brush->Log.lbColor, target.View.Mono);
    }
    SettleBeforeDrawing(target, dst);
    for (const RECT& clip : target.Clips) {
      const RECT r = Intersect(dst, clip);
      for (int row = r.top; row < r.bottom; ++row) {
        ApplyRow(rop, target.View.Row(row) + r.left, nullptr, pattern, r.right - r.left);
      }
    }
    MarkDrawn(target, dst);
    return TRUE;
  }

  DcRecord* sourceDc = FindDc(source, function);
  if (sourceDc == nullptr) return FALSE;
  Source src;
  POINT origin;
  if (!MakeSource(*sourceDc, &src.View, &origin)) return FALSE;
  src.Area = Offset(FromExtent(sourceX, sourceY, sourceWidth, sourceHeight), origin.x, origin.y);
  if (IsEmpty(src.Area)) return TRUE;

  Conversion conversion;
  if (src.View.Mono && !target.View.Mono) {
    conversion.Type = Conversion::Kind::MonoToColour;
    conversion.Fore = ResolveColor(*destDc, destDc->State.TextColor, false);
    conversion.Back = ResolveColor(*destDc, destDc->State.BkColor, false);
  } else if (!src.View.Mono && target.View.Mono) {
    conversion.Type = Conversion::Kind::ColourToMono;
    conversion.Back = ResolveColor(*sourceDc, sourceDc->State.BkColor, false);
  }

  std::vector<Pixel> aside;
  if (src.View.Pixels == target.View.Pixels) {
    const RECT bounded = Intersect(src.Area, RECT{0, 0, src.View.Width, src.View.Height});
    if (IsEmpty(bounded)) return TRUE;
    if (!IsEmpty(Intersect(bounded, dst))) {
      const int w = bounded.right - bounded.left;
      aside.resize(static_cast<std::size_t>(w) * (bounded.bottom - bounded.top));
      for (int row = bounded.top; row < bounded.bottom; ++row) {
        std::memcpy(aside.data() + static_cast<std::size_t>(row - bounded.top) * w,
                    src.View.Row(row) + bounded.left, static_cast<std::size_t>(w) * sizeof(Pixel));
      }
      src.View = SurfaceView{aside.data(), w, w, bounded.bottom - bounded.top, src.View.Mono};
      src.Area = Offset(src.Area, -bounded.left, -bounded.top);
    }
  }

  const bool mirrorX = (width < 0) != (sourceWidth < 0);
  const bool mirrorY = (height < 0) != (sourceHeight < 0);
  const bool sameSize = dst.right - dst.left == src.Area.right - src.Area.left &&
                        dst.bottom - dst.top == src.Area.bottom - src.Area.top;
  if (sameSize && !mirrorX && !mirrorY) {
    CopyUnscaled(target, dst, src, rop, conversion);
  } else {
    SettleBeforeDrawing(target, dst);
    CopyScaled(target, dst, src, mirrorX, mirrorY, rop, conversion);
  }
  MarkDrawn(target, dst);
  return TRUE;
}

}  // namespace

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
            DWORD rop) {
  return Transfer("BitBlt", dest, x, y, width, height, source, sourceX, sourceY, width, height,
                  rop);
}

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                int sourceWidth, int sourceHeight, DWORD rop) {
  return Transfer("StretchBlt", dest, x, y, width, height, source, sourceX, sourceY, sourceWidth,
                  sourceHeight, rop);
}

BOOL PatBlt(HDC dest, int x, int y, int width, int height, DWORD rop) {
  Rop kind;
  if (RopFromCode(rop, &kind) && UsesSource(kind)) {
    ReportOnce("PatBlt", "raster operation needs a source");
    return FALSE;
  }
  return Transfer("PatBlt", dest, x, y, width, height, nullptr, 0, 0, width, height, rop);
}

int SetStretchBltMode(HDC dc, int mode) {
  DcRecord* record = FindDc(dc, "SetStretchBltMode");
  if (record == nullptr) return 0;
  const int old = record->State.StretchMode;
  record->State.StretchMode = mode;
  return old;
}

int GetStretchBltMode(HDC dc) {
  DcRecord* record = FindDc(dc, "GetStretchBltMode");
  return record ? record->State.StretchMode : 0;
}
