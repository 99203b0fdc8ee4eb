// Pixel work on a target: filling and inverting rectangles and plotting
// points, each clipped to the target's rectangles. Coordinates here are
// surface coordinates (the DC's origin already added).
#pragma once

#include "internal/Target.h"

namespace gdi_internal {

// Fills rect and marks it drawn.
void FillArea(const Target& target, const RECT& rect, Pixel value);
void InvertArea(const Target& target, const RECT& rect);
// Whether (x, y) lies in one of the target's rectangles.
bool Inside(const Target& target, int x, int y);
// Sets (x, y) when it is inside; marks nothing (callers mark the bounds).
inline void Plot(const Target& target, int x, int y, Pixel value) {
  if (Inside(target, x, y)) target.View.Row(y)[x] = value;
}

// The selected pen's or a brush's description, or null when the handle
// does not name one.
const LOGPEN* PenOf(HGDIOBJ pen);
const LOGBRUSH* BrushOf(HGDIOBJ brush);

}  // namespace gdi_internal
