#include "internal/Raster.h"

#include "internal/Rects.h"

#include <algorithm>

namespace gdi_internal {

void FillArea(const Target& target, const RECT& rect, Pixel value) {
  for (const RECT& clip : target.Clips) {
    const RECT r = Intersect(rect, clip);
    if (IsEmpty(r)) continue;
    for (int y = r.top; y < r.bottom; ++y)
      std::fill_n(target.View.Row(y) + r.left, r.right - r.left, value);
  }
  MarkDrawn(target, rect);
}

void InvertArea(const Target& target, const RECT& rect) {
  for (const RECT& clip : target.Clips) {
    const RECT r = Intersect(rect, clip);
    if (IsEmpty(r)) continue;
    for (int y = r.top; y < r.bottom; ++y) {
      Pixel* row = target.View.Row(y);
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
