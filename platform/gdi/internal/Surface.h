// The pixels of a bitmap, and a view of any pixel rectangle (a bitmap or
// the screen framebuffer) that the drawing code works on.
#pragma once

#include "internal/PixelFormat.h"

#include <cstddef>
#include <vector>

namespace gdi_internal {

// Sizes beyond these fail to allocate rather than exhaust memory.
constexpr int MAX_SURFACE_SIDE = 32767;
constexpr long long MAX_SURFACE_PIXELS = 1LL << 25;

struct Surface {
  int Width = 0;
  int Height = 0;
  int BitsPixel = SCREEN_BITS_PIXEL;  // or 1: monochrome
  std::vector<Pixel> Pixels;          // rows top to bottom
};

// Sizes surface, all black; false for a size out of bounds or no memory.
bool AllocateSurface(Surface& surface, int width, int height, int bitsPixel);

struct SurfaceView {
  Pixel* Pixels = nullptr;
  std::ptrdiff_t Stride = 0;  // pixels from one row to the next
  int Width = 0;
  int Height = 0;
  bool Mono = false;
  Pixel* Row(int y) const { return Pixels + y * Stride; }
};

SurfaceView ViewOf(Surface& surface);

}  // namespace gdi_internal
