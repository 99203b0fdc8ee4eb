// The pixels of a bitmap, and a view of any pixel rectangle (a bitmap or
// the screen framebuffer) that the drawing code works on.
#pragma once

#include "internal/PixelFormat.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

struct SharedPicture;

namespace gdi_internal {

// Sizes beyond these fail to allocate rather than exhaust memory.
constexpr int MAX_SURFACE_SIDE = 32767;
constexpr long long MAX_SURFACE_PIXELS = 1LL << 25;

// How a colour bitmap made whole from a DIB may keep its pixels until
// something draws into it: one byte a pixel and the colour table (for 8
// bits or fewer), or three bytes a pixel (24 bits: blue, green, red, as
// the DIB has them). Most such bitmaps are
// only ever copied from (the frames of an effect cycle), so they take a
// quarter or three quarters of the memory; copies out of them expand each
// row as they go, with the same pixels as if they had been expanded.
// A new colour bitmap is Uniform, one colour and no memory, until it is
// drawn into; a bitmap filled whole by one copy of fewer than 257
// colours (a copy of a screen of background and text) becomes Indexed,
// and one of one colour (the background alone) Uniform.
enum class Packing { None, Indexed, Rgb24, Uniform };

// An allocator whose new elements are left as they are: packed bytes are
// written whole right after they are made, so zeroing them first would
// only cost a pass over the memory.
template <typename T>
struct UninitialisedAllocator : std::allocator<T> {
  template <typename U>
  struct rebind {
    using other = UninitialisedAllocator<U>;
  };
  UninitialisedAllocator() = default;
  template <typename U>
  UninitialisedAllocator(const UninitialisedAllocator<U>&) {}
  template <typename U>
  void construct(U* p) {
    ::new (static_cast<void*>(p)) U;
  }
  template <typename U, typename... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};
using PackedByteVector = std::vector<std::uint8_t, UninitialisedAllocator<std::uint8_t>>;

struct Surface {
  int Width = 0;
  int Height = 0;
  int BitsPixel = SCREEN_BITS_PIXEL;  // or 1: monochrome
  std::vector<Pixel> Pixels;          // rows top to bottom; empty while packed
  Packing Packed = Packing::None;
  // Rows top to bottom, Width (x 3) bytes a row. Never changed once
  // written: surfaces made whole from DIBs of the same pixels share them.
  std::shared_ptr<PackedByteVector> PackedBytes;
  std::array<Pixel, 256> Colours{};       // Indexed: the pixel of each index; Uniform: [0]
  // Names the packed content (never 0, never used again): packed pixels
  // are never changed, so what is known of them holds while it is the same.
  std::uint64_t PackedSerial = 0;
  // Names the pixels of a surface that is not packed while nothing can
  // have changed them: given when it is first copied from after anything
  // could draw into it (0 until then).
  std::uint64_t PixelsSerial = 0;
};

// Sizes surface, all black; false for a size out of bounds or no memory.
bool AllocateSurface(Surface& surface, int width, int height, int bitsPixel);
// Sizes surface as packed (a colour surface), its bytes not yet written
// (the caller writes every one); false as AllocateSurface.
bool AllocatePackedSurface(Surface& surface, int width, int height, Packing packing);
// Sizes surface as a colour surface all of colour, holding no pixels.
bool AllocateUniformSurface(Surface& surface, int width, int height, Pixel colour);
// Lets go of surface's packed content: what is known of it is forgotten
// once no other surface shares it.
void ReleasePackedContent(Surface& surface);
// Expands a packed surface into pixels (nothing for one that is not), for
// the caller to draw into: their name is dropped. False when the memory
// for them cannot be had (the surface stays packed).
bool Unpack(Surface& surface);
// Forgets the name of surface's pixels (they change, or go).
void DropPixelsSerial(Surface& surface);
// The bytes a surface's pixels take now.
std::size_t HeldBytes(const Surface& surface);

struct SurfaceView {
  Pixel* Pixels = nullptr;
  std::ptrdiff_t Stride = 0;  // pixels from one row to the next
  int Width = 0;
  int Height = 0;
  bool Mono = false;
  // A packed source: Pixels is null, and rows are read with ReadRow.
  Packing Packed = Packing::None;
  const std::uint8_t* PackedBytes = nullptr;
  const Pixel* Colours = nullptr;
  std::uint64_t PackedSerial = 0;
  // A source that is not packed: the name of its pixels (0: none).
  std::uint64_t PixelsSerial = 0;
  // What names the content of a source view (0: nothing).
  std::uint64_t ContentSerial() const { return Packed == Packing::None ? PixelsSerial : PackedSerial; }
  Pixel* Row(int y) const { return Pixels + y * Stride; }
  // Pixels x to x + n - 1 of row y: the row itself, or those pixels of a
  // packed row expanded into scratch (n long).
  const Pixel* ReadRow(int y, int x, int n, Pixel* scratch) const;
};

// A view to draw into: a packed surface is expanded first (an empty view,
// Pixels null, when it cannot be).
SurfaceView ViewOf(Surface& surface);
// A view to copy from: a packed surface stays packed.
SurfaceView SourceViewOf(Surface& surface);
// Makes surface (a colour surface of width × height) hold the pixels of
// source at left, top, packed one byte a pixel, when they have at most 256
// colours; false (surface unchanged) when they have more.
bool PackCopyOf(Surface& surface, const SurfaceView& source, int left, int top);

// A packed surface copied from three times in a row (a picture held on
// the screen, drawn again every step) is expanded once and kept so, in one
// slot for the whole program: its next copies are plain copies of pixels.
// Copies that go from one packed surface to another (the frames of an
// effect cycle) never fill the slot, so they hold no more memory. Only a
// copy of at least half the surface counts: small pieces of a large
// surface (the border of the show's cell, out of its background) neither
// fill the slot nor break another surface's run.
// A surface that is not packed counts only when the caller would hold its
// copy (onto a screen that holds pictures), in a run of its own: copied
// three times in a row with the same pixels, they are kept in the slot.
// Returns the expanded pixels (Width() a row) of view, or null when the
// copies are not yet, or not, in a row. pixels: how many are copied.
const Pixel* RepeatedSourcePixels(const SurfaceView& view, long long pixels);
// The kept pixels of view as a picture the screen may show without a copy
// (the pixels RepeatedSourcePixels gave), or null when they are not kept.
std::shared_ptr<const SharedPicture> RepeatedSourcePicture(const SurfaceView& view);
// Empties the slot and frees its memory (a reset of gdi), or forgets
// serial when the slot holds or counts it (its bitmap is deleted).
void ForgetRepeatedSource();
void ForgetRepeatedSource(std::uint64_t serial);

}  // namespace gdi_internal
