#include "internal/Surface.h"

#include "platform/backend/SharedPicture.h"

#include <algorithm>
#include <new>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define GLIMMER_GDI_X86 1
#endif

namespace gdi_internal {
namespace {

// Only pictures of up to this many pixels (a photo fitted to a 3840x2160
// screen) are kept expanded.
constexpr long long MAX_REPEATED_PIXELS = 1LL << 23;

// A surface is kept expanded at its third copy in a row: effect frames
// shown twice over at the turn of a cycle do not fill the slot.
constexpr int COPIES_TO_KEEP = 3;

struct RepeatedSource {
  std::uint64_t Expanded = 0;  // the serial whose pixels are held
  std::uint64_t LastCopied = 0;
  int CopiesInARow = 0;
  // The same for surfaces that are not packed.
  std::uint64_t LastPlainCopied = 0;
  int PlainCopiesInARow = 0;
  // Kept when the slot is emptied, for the next picture of the same size,
  // unless the screen still shows it (Framebuffer::Owe); every pixel is
  // written as it is filled.
  std::shared_ptr<SharedPicture> Picture;
};

RepeatedSource& Repeated() {
  static RepeatedSource slot;
  return slot;
}

// Three bytes a pixel, as a 24-bit DIB stores them (blue, green, red),
// into pixels.
void ExpandRgb24(const std::uint8_t* from, int n, Pixel* to) {
  for (int i = 0; i < n; ++i, from += 3) to[i] = PixelFromRgb(from[2], from[1], from[0]);
}

#ifdef GLIMMER_GDI_X86
// The same, four pixels at a time with a byte shuffle. Each load reads 16
// bytes for the 12 of four pixels, so it stops while 16 remain.
__attribute__((target("ssse3"))) void ExpandRgb24Shuffled(const std::uint8_t* from, int n, Pixel* to) {
  // A pixel's bytes in memory are blue, green, red, zero.
  const __m128i order = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
  int i = 0;
  for (; i + 6 <= n; i += 4) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 3 * i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), _mm_shuffle_epi8(bytes, order));
  }
  ExpandRgb24(from + 3 * i, n - i, to + i);
}
#endif

void ExpandRgb24Row(const std::uint8_t* from, int n, Pixel* to) {
#ifdef GLIMMER_GDI_X86
  static const bool shuffles = __builtin_cpu_supports("ssse3");
  if (shuffles) {
    ExpandRgb24Shuffled(from, n, to);
    return;
  }
#endif
  ExpandRgb24(from, n, to);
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
  DropPixelsSerial(surface);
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
  const std::size_t bytesPixel = packing == Packing::Uniform ? 0 : packing == Packing::Rgb24 ? 3 : 1;
  const std::size_t size = static_cast<std::size_t>(width) * height * bytesPixel;
  std::shared_ptr<PackedByteVector> bytes;
  try {
    if (size > 0) bytes = std::make_shared<PackedByteVector>(size);
  } catch (const std::bad_alloc&) {
    return false;
  }
  ReleasePackedContent(surface);
  DropPixelsSerial(surface);
  surface.PackedBytes = std::move(bytes);
  surface.Pixels.clear();
  surface.Packed = packing;
  surface.PackedSerial = NextPackedSerial();
  surface.Width = width;
  surface.Height = height;
  surface.BitsPixel = SCREEN_BITS_PIXEL;
  return true;
}

bool AllocateUniformSurface(Surface& surface, int width, int height, Pixel colour) {
  if (!AllocatePackedSurface(surface, width, height, Packing::Uniform)) return false;
  surface.Colours[0] = colour;
  return true;
}

namespace {

// Whether every pixel of the width x height area at left, top of source is
// colour.
bool AllOneColour(const SurfaceView& source, int left, int top, int width, int height, Pixel colour) {
  for (int y = 0; y < height; ++y) {
    const Pixel* row = source.Row(top + y) + left;
    if (std::find_if(row, row + width, [colour](Pixel p) { return p != colour; }) != row + width) return false;
  }
  return true;
}

}  // namespace

bool PackCopyOf(Surface& surface, const SurfaceView& source, int left, int top) {
  if (source.Pixels == nullptr || surface.BitsPixel == 1) return false;
  // A copy of one colour (a background alone) holds no pixels at all.
  const Pixel first = source.Row(top)[left];
  if (AllOneColour(source, left, top, surface.Width, surface.Height, first)) {
    ReleasePackedContent(surface);
    DropPixelsSerial(surface);
    std::vector<Pixel>().swap(surface.Pixels);
    surface.Colours[0] = first;
    surface.Packed = Packing::Uniform;
    surface.PackedSerial = NextPackedSerial();
    return true;
  }
  std::shared_ptr<PackedByteVector> packed;
  try {
    packed = std::make_shared<PackedByteVector>(static_cast<std::size_t>(surface.Width) * surface.Height);
  } catch (const std::bad_alloc&) {
    return false;
  }
  PackedByteVector& bytes = *packed;
  // Pixel to index through a small open-addressed table; runs of one
  // colour (most of a background) skip the lookup.
  constexpr std::size_t SLOTS = 1024;
  std::array<Pixel, SLOTS> keys{};
  std::array<std::int16_t, SLOTS> indices;
  indices.fill(-1);
  std::array<Pixel, 256> colours{};
  int count = 0;
  Pixel last = 0;
  std::uint8_t lastIndex = 0;
  bool haveLast = false;
  for (int y = 0; y < surface.Height; ++y) {
    const Pixel* from = source.Row(top + y) + left;
    std::uint8_t* to = bytes.data() + static_cast<std::size_t>(y) * surface.Width;
    for (int x = 0; x < surface.Width; ++x) {
      const Pixel p = from[x];
      if (!haveLast || p != last) {
        std::size_t slot = (p * 2654435761u) >> 22 & (SLOTS - 1);
        while (indices[slot] >= 0 && keys[slot] != p) slot = (slot + 1) & (SLOTS - 1);
        if (indices[slot] < 0) {
          if (count == 256) return false;
          keys[slot] = p;
          indices[slot] = static_cast<std::int16_t>(count);
          colours[static_cast<std::size_t>(count++)] = p;
        }
        last = p;
        lastIndex = static_cast<std::uint8_t>(indices[slot]);
        haveLast = true;
      }
      to[x] = lastIndex;
    }
  }
  ReleasePackedContent(surface);
  DropPixelsSerial(surface);
  std::vector<Pixel>().swap(surface.Pixels);
  surface.PackedBytes = std::move(packed);
  surface.Colours = colours;
  surface.Packed = Packing::Indexed;
  surface.PackedSerial = NextPackedSerial();
  return true;
}

const Pixel* SurfaceView::ReadRow(int y, int x, int n, Pixel* scratch) const {
  if (Packed == Packing::None) return Row(y) + x;
  if (Packed == Packing::Uniform) {
    std::fill_n(scratch, n, Colours[0]);
  } else if (Packed == Packing::Indexed) {
    const std::uint8_t* from = PackedBytes + static_cast<std::ptrdiff_t>(y) * Stride + x;
    for (int i = 0; i < n; ++i) scratch[i] = Colours[from[i]];
  } else {
    ExpandRgb24Row(PackedBytes + (static_cast<std::ptrdiff_t>(y) * Stride + x) * 3, n, scratch);
  }
  return scratch;
}

bool Unpack(Surface& surface) {
  DropPixelsSerial(surface);
  if (surface.Packed == Packing::None) return true;
  std::vector<Pixel> pixels;
  const bool uniform = surface.Packed == Packing::Uniform;
  try {
    // One colour (a new bitmap's black) is written as the memory is had.
    pixels.assign(static_cast<std::size_t>(surface.Width) * surface.Height, uniform ? surface.Colours[0] : 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  const SurfaceView packed = SourceViewOf(surface);
  for (int y = 0; y < surface.Height && !uniform; ++y) {
    Pixel* row = pixels.data() + static_cast<std::size_t>(y) * surface.Width;
    const Pixel* from = packed.ReadRow(y, 0, surface.Width, row);
    if (from != row) std::copy(from, from + surface.Width, row);
  }
  surface.Pixels = std::move(pixels);
  surface.Packed = Packing::None;
  ReleasePackedContent(surface);
  return true;
}

void ReleasePackedContent(Surface& surface) {
  if (surface.PackedSerial != 0 && (!surface.PackedBytes || surface.PackedBytes.use_count() == 1)) {
    ForgetRepeatedSource(surface.PackedSerial);
  }
  surface.PackedSerial = 0;
  surface.PackedBytes.reset();
}

void DropPixelsSerial(Surface& surface) {
  if (surface.PixelsSerial == 0) return;
  ForgetRepeatedSource(surface.PixelsSerial);
  surface.PixelsSerial = 0;
}

std::size_t HeldBytes(const Surface& surface) {
  return surface.Pixels.size() * sizeof(Pixel) + (surface.PackedBytes ? surface.PackedBytes->size() : 0);
}

SurfaceView ViewOf(Surface& surface) {
  if (!Unpack(surface)) return SurfaceView{};
  return SurfaceView{surface.Pixels.data(), surface.Width, surface.Width, surface.Height,
                     surface.BitsPixel == 1};
}

SurfaceView SourceViewOf(Surface& surface) {
  if (surface.Packed == Packing::None) {
    // Reading leaves the pixels as they are: they keep their name.
    if (surface.PixelsSerial == 0) surface.PixelsSerial = NextPackedSerial();
    SurfaceView view{surface.Pixels.data(), surface.Width, surface.Width, surface.Height, surface.BitsPixel == 1};
    view.PixelsSerial = surface.PixelsSerial;
    return view;
  }
  SurfaceView view;
  view.Stride = surface.Width;
  view.Width = surface.Width;
  view.Height = surface.Height;
  view.Packed = surface.Packed;
  view.PackedBytes = surface.PackedBytes ? surface.PackedBytes->data() : nullptr;
  view.Colours = surface.Colours.data();
  view.PackedSerial = surface.PackedSerial;
  return view;
}

const Pixel* RepeatedSourcePixels(const SurfaceView& view, long long pixels) {
  RepeatedSource& slot = Repeated();
  const std::uint64_t serial = view.ContentSerial();
  // A uniform surface is filled as fast as it would be copied.
  if (view.Packed == Packing::Uniform || serial == 0) return nullptr;
  if (slot.Expanded == serial) return slot.Picture->Pixels.get();
  if (2 * pixels < static_cast<long long>(view.Width) * view.Height) return nullptr;
  const bool plain = view.Packed == Packing::None;
  std::uint64_t& last = plain ? slot.LastPlainCopied : slot.LastCopied;
  int& inARow = plain ? slot.PlainCopiesInARow : slot.CopiesInARow;
  inARow = last == serial ? inARow + 1 : 1;
  last = serial;
  if (inARow < COPIES_TO_KEEP || static_cast<long long>(view.Width) * view.Height > MAX_REPEATED_PIXELS) {
    return nullptr;
  }
  const bool reusable = slot.Picture != nullptr && slot.Picture.use_count() == 1 &&
                        slot.Picture->Width == view.Width && slot.Picture->Height == view.Height;
  if (!reusable) {
    slot.Picture.reset();
    auto picture = std::make_shared<SharedPicture>();
    picture->Width = view.Width;
    picture->Height = view.Height;
    picture->Pixels.reset(new (std::nothrow) Pixel[static_cast<std::size_t>(view.Width) * view.Height]);
    if (picture->Pixels == nullptr) {
      ForgetRepeatedSource();
      return nullptr;
    }
    slot.Picture = std::move(picture);
  }
  slot.Picture->Serial = serial;
  for (int y = 0; y < view.Height; ++y) {
    Pixel* row = slot.Picture->Pixels.get() + static_cast<std::size_t>(y) * view.Width;
    const Pixel* from = view.ReadRow(y, 0, view.Width, row);
    if (from != row) std::copy(from, from + view.Width, row);
  }
  slot.Expanded = serial;
  return slot.Picture->Pixels.get();
}

std::shared_ptr<const SharedPicture> RepeatedSourcePicture(const SurfaceView& view) {
  const RepeatedSource& slot = Repeated();
  const std::uint64_t serial = view.ContentSerial();
  if (serial == 0 || slot.Expanded != serial) return nullptr;
  return slot.Picture;
}

void ForgetRepeatedSource() {
  Repeated() = RepeatedSource{};
}

void ForgetRepeatedSource(std::uint64_t serial) {
  RepeatedSource& slot = Repeated();
  if (serial == 0) return;
  if (slot.Expanded == serial) slot.Expanded = 0;
  if (slot.LastCopied == serial) {
    slot.LastCopied = 0;
    slot.CopiesInARow = 0;
  }
  if (slot.LastPlainCopied == serial) {
    slot.LastPlainCopied = 0;
    slot.PlainCopiesInARow = 0;
  }
}

}  // namespace gdi_internal
