/*
 * Fills and inverts areas of a target, tests points against its clip rectangles, and finds the
 * description behind a pen or brush handle. Drawing cuts the asked rectangle to each clip in turn,
 * writes straight into the view's rows, and passes changed screen areas to MarkDrawn.
 */
#include "internal/Raster.h"

#include "internal/Rects.h"

#include <algorithm>
#include <cstring>

namespace gdi_internal {

void FillArea(const Target& target, const RECT& rect, Pixel value) {
  if (!target.Screen) {
    for (const RECT& clip : target.Clips) {
      const RECT r = Intersect(rect, clip);
      if (IsEmpty(r)) continue;
      for (int y = r.top; y < r.bottom; ++y) std::fill_n(target.View.Row(y) + r.left, r.right - r.left, value);
    }
    return;
  }
  // On the screen, rows that already hold the colour (a background drawn
  // again) are left alone and not marked, so the display is not sent them.
  for (const RECT& clip : target.Clips) {
    const RECT r = Intersect(rect, clip);
    if (IsEmpty(r)) continue;
    const int n = r.right - r.left;
    int first = -1;
    int last = -1;
    for (int y = r.top; y < r.bottom; ++y) {
      // n is at least 1 here. At n = 1 memcmp compares zero bytes and gives 0, so the test of
      // row[0] alone decides.
      Pixel* row = target.View.Row(y) + r.left;
      // Every pixel is the first, and the first is the colour.
      const bool holds = row[0] == value &&
                         std::memcmp(row, row + 1, static_cast<std::size_t>(n - 1) * sizeof(Pixel)) == 0;
      if (holds) continue;
      std::fill_n(row, n, value);
      if (first < 0) first = y;
      last = y;
    }
    // One band per clip is marked, from the first changed row to the last: if only rows 12 and 17
    // changed, rows 12 to 17 are marked, with 18 as the exclusive bottom.
    if (first >= 0) MarkDrawn(target, RECT{r.left, first, r.right, last + 1});
  }
}

void InvertArea(const Target& target, const RECT& rect) {
  for (const RECT& clip : target.Clips) {
    const RECT r = Intersect(rect, clip);
    if (IsEmpty(r)) continue;
    for (int y = r.top; y < r.bottom; ++y) {
      Pixel* row = target.View.Row(y);
      // XOR undoes itself, so the same call again restores the pixels. For the same reason clips
      // must not overlap: a pixel in two of them would be flipped back.
      for (int x = r.left; x < r.right; ++x) row[x] ^= PIXEL_WHITE;
    }
  }
  MarkDrawn(target, rect);
}

bool Inside(const Target& target, int x, int y) {
  for (const RECT& c : target.Clips) {
    if (x >= c.left && x < c.right && y >= c.top && y < c.bottom) return true;
  }
  return false;
}

// Null if the handle names no object or one of another kind. The pointer leads into the object's
// own record, so it must not be kept beyond the object's life.
const LOGPEN* PenOf(HGDIOBJ pen) {
  GdiObject* object = FindObject(pen);
  PenData* data = object ? object->As<PenData>() : nullptr;
  return data ? &data->Log : nullptr;
}

const LOGBRUSH* BrushOf(HGDIOBJ brush) {
  GdiObject* object = FindObject(brush);
  BrushData* data = object ? object->As<BrushData>() : nullptr;
  return data ? &data->Log : nullptr;
}

}  // namespace gdi_internal
