// Pictures for the effect tests, made in memory at any size and depth,
// each pixel a value of the test's choosing, so that a pixel of a frame
// tells which source pixel it took; and frames computed into buffers with
// guard bytes on both sides.
#pragma once

#include "render/EffectPixels.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace effecttest {

// The value of pixel (column, row), both from 1, row 1 the bottom line:
// a half-byte for 4 bits, a byte for 8, 0xRRGGBB for 24.
using PixelValue = std::function<std::uint32_t(int column, int row)>;

struct PictureFormat {
  std::int32_t Width = 0;   // biWidth as written
  std::int32_t Height = 0;  // biHeight as written: negative for top-down
  int BitCount = 8;
  std::size_t CutBytes = 0;  // bytes missing at the end of the file
};

// A BMP file: file header, 40-byte information header, a grey colour
// table of 16 or 256 entries (none for 24 bits), the pixels.
std::vector<std::uint8_t> MakeBmpFile(const PictureFormat& format, const PixelValue& value);

// A bitmap file as the show hands it to the effect code: its block (the
// bytes after the file header), where the pixels start and its colour
// count as its information header says, and the background given.
struct TestPicture {
  std::vector<std::uint8_t> Block;
  PictureView Info;  // all but where the block lies, so copies stay sound

  PictureView View() const {
    PictureView view = Info;
    view.Block = Block.data();
    view.Size = Block.size();
    return view;
  }
  const std::uint8_t* ImageBits() const { return View().Bits(); }
};
inline PixelLayout MakePixelLayout(const TestPicture& picture) { return ::MakePixelLayout(picture.View()); }

TestPicture LoadPicture(const std::vector<std::uint8_t>& file, std::uint16_t backIndex = 0,
                        std::array<std::uint8_t, 3> backTriple = {0, 0, 0});

// Overwrites the 32-bit field at offset of the information header.
void PatchHeader(std::vector<std::uint8_t>& file, std::size_t offset, std::uint32_t value);

constexpr std::uint8_t GUARD = 0xA5;
constexpr std::size_t GUARD_BYTES = 64;

// A frame buffer's pixel area between guard bytes; it starts as all
// zeros, as a fresh buffer does.
class GuardedPixels {
 public:
  explicit GuardedPixels(std::size_t size);
  std::uint8_t* Data() { return store_.data() + GUARD_BYTES; }
  std::vector<std::uint8_t> Bytes() const;
  bool GuardsIntact() const;

 private:
  std::size_t size_;
  std::vector<std::uint8_t> store_;
};

// Pixel (column, row) of pixels laid out as layout, as PixelValue gives it.
std::uint32_t PixelAt(const PixelLayout& layout, const std::uint8_t* pixels, int column, int row);

// The value layout's background has.
std::uint32_t Background(const PixelLayout& layout);

}  // namespace effecttest
