#include "internal/Surface.h"

#include <new>

namespace gdi_internal {

bool AllocateSurface(Surface& surface, int width, int height, int bitsPixel) {
  if (width <= 0 || height <= 0 || width > MAX_SURFACE_SIDE || height > MAX_SURFACE_SIDE) {
    return false;
  }
  if (static_cast<long long>(width) * height > MAX_SURFACE_PIXELS) return false;
  try {
    surface.Pixels.assign(static_cast<std::size_t>(width) * height, PIXEL_BLACK);
  } catch (const std::bad_alloc&) {
    return false;
  }
  surface.Width = width;
  surface.Height = height;
  surface.BitsPixel = bitsPixel;
  return true;
}

SurfaceView ViewOf(Surface& surface) {
  return SurfaceView{surface.Pixels.data(), surface.Width, surface.Width, surface.Height,
                     surface.BitsPixel == 1};
}

}  // namespace gdi_internal
