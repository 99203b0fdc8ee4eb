#include "internal/Surface.h"

#include <algorithm>
#include <new>

namespace gdi_internal {
namespace {

// Only pictures of up to this many pixels are kept expanded.
constexpr long long MAX_REPEATED_PIXELS = 1LL << 22;

struct RepeatedSource {
  std::uint64_t Expanded = 0;  // the serial whose pixels are held
  std::uint64_t LastCopied = 0;
  std::vector<Pixel> Pixels;
};

RepeatedSource& Repeated() {
  static RepeatedSource slot;
  return slot;
}

std::uint64_t NextPackedSerial() {
  static std::uint64_t serial = 0;
  return ++serial;
}

}  // namespace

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
  surface.PackedSerial = NextPackedSerial();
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
  ForgetRepeatedSource(surface.PackedSerial);
  surface.PackedSerial = 0;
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
  view.PackedSerial = surface.PackedSerial;
  return view;
}

const Pixel* RepeatedSourcePixels(const SurfaceView& view) {
  RepeatedSource& slot = Repeated();
  if (view.Packed == Packing::None || view.PackedSerial == 0) return nullptr;
  if (slot.Expanded == view.PackedSerial) return slot.Pixels.data();
  const bool again = slot.LastCopied == view.PackedSerial;
  slot.LastCopied = view.PackedSerial;
  if (!again || static_cast<long long>(view.Width) * view.Height > MAX_REPEATED_PIXELS) return nullptr;
  try {
    slot.Pixels.resize(static_cast<std::size_t>(view.Width) * view.Height);
  } catch (const std::bad_alloc&) {
    ForgetRepeatedSource();
    return nullptr;
  }
  for (int y = 0; y < view.Height; ++y) {
    Pixel* row = slot.Pixels.data() + static_cast<std::size_t>(y) * view.Width;
    view.ReadRow(y, 0, view.Width, row);
  }
  slot.Expanded = view.PackedSerial;
  return slot.Pixels.data();
}

void ForgetRepeatedSource() {
  RepeatedSource& slot = Repeated();
  slot.Expanded = 0;
  slot.LastCopied = 0;
  std::vector<Pixel>().swap(slot.Pixels);
}

void ForgetRepeatedSource(std::uint64_t serial) {
  if (serial != 0 && (Repeated().Expanded == serial || Repeated().LastCopied == serial)) ForgetRepeatedSource();
}

}  // namespace gdi_internal
