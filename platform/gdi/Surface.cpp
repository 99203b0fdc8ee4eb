#include "internal/Surface.h"

#include <algorithm>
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

bool AllocatePackedSurface(Surface& surface, int width, int height, Packing packing) {
  if (width <= 0 || height <= 0 || width > MAX_SURFACE_SIDE || height > MAX_SURFACE_SIDE) {
    return false;
  }
  if (static_cast<long long>(width) * height > MAX_SURFACE_PIXELS) return false;
  const std::size_t bytesPixel = packing == Packing::Rgb24 ? 3 : 1;
  try {
    surface.PackedBytes.assign(static_cast<std::size_t>(width) * height * bytesPixel, 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  surface.Pixels.clear();
  surface.Packed = packing;
  surface.Width = width;
  surface.Height = height;
  surface.BitsPixel = SCREEN_BITS_PIXEL;
  return true;
}

const Pixel* SurfaceView::ReadRow(int y, int x, int n, Pixel* scratch) const {
  if (Packed == Packing::None) return Row(y) + x;
  if (Packed == Packing::Indexed) {
    const std::uint8_t* from = PackedBytes + static_cast<std::ptrdiff_t>(y) * Stride + x;
    for (int i = 0; i < n; ++i) scratch[i] = Colours[from[i]];
  } else {
    const std::uint8_t* from = PackedBytes + (static_cast<std::ptrdiff_t>(y) * Stride + x) * 3;
    for (int i = 0; i < n; ++i, from += 3) scratch[i] = PixelFromRgb(from[0], from[1], from[2]);
  }
  return scratch;
}

bool Unpack(Surface& surface) {
  if (surface.Packed == Packing::None) return true;
  std::vector<Pixel> pixels;
  try {
    pixels.resize(static_cast<std::size_t>(surface.Width) * surface.Height);
  } catch (const std::bad_alloc&) {
    return false;
  }
  const SurfaceView packed = SourceViewOf(surface);
  for (int y = 0; y < surface.Height; ++y) {
    Pixel* row = pixels.data() + static_cast<std::size_t>(y) * surface.Width;
    const Pixel* from = packed.ReadRow(y, 0, surface.Width, row);
    if (from != row) std::copy(from, from + surface.Width, row);
  }
  surface.Pixels = std::move(pixels);
  surface.Packed = Packing::None;
  surface.PackedBytes.clear();
  surface.PackedBytes.shrink_to_fit();
  return true;
}

std::size_t HeldBytes(const Surface& surface) {
  return surface.Pixels.size() * sizeof(Pixel) + surface.PackedBytes.size();
}

SurfaceView ViewOf(Surface& surface) {
  if (!Unpack(surface)) return SurfaceView{};
  return SurfaceView{surface.Pixels.data(), surface.Width, surface.Width, surface.Height,
                     surface.BitsPixel == 1};
}

SurfaceView SourceViewOf(Surface& surface) {
  if (surface.Packed == Packing::None) return ViewOf(surface);
  SurfaceView view;
  view.Stride = surface.Width;
  view.Width = surface.Width;
  view.Height = surface.Height;
  view.Packed = surface.Packed;
  view.PackedBytes = surface.PackedBytes.data();
  view.Colours = surface.Colours.data();
  return view;
}

}  // namespace gdi_internal
