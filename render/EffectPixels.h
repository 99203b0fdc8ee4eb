// How the pixels of the loaded bitmap lie in its block (and so in every
// frame buffer made from it), and the copy of one pixel of an effect
// frame. Pure: no window, device context or timer.
#pragma once

#include "render/EffectLimits.h"

#include <array>
#include <cstddef>
#include <cstdint>

// Columns and rows count from 1; column 1 is the left edge and row 1 the
// bottom line of the picture. A bottom-up bitmap stores row 1 first; a
// top-down one (negative biHeight) stores it last, and its frames are
// computed on the same rows, so that its cycles look as a bottom-up
// bitmap's do. The sizes are the header's whole 32-bit values, as the
// bitmap is drawn, not their low 16 bits.
struct PixelLayout {
  std::int32_t Width = 0;
  std::int32_t Height = 0;  // always the number of rows, never negative
  bool TopDown = false;
  std::uint16_t BitCount = 0;  // 4 and 24 have their own layouts; any other depth is a byte a pixel
  std::size_t Stride = 0;      // bytes per stored line
  std::size_t PixelBytes = 0;  // pixel data read from the file, and the pixel area of each buffer
  bool NoPixels = false;       // two-colour or compressed: no frame pixel is ever written
  std::uint8_t BackIndex = 0;  // palette index of the background (4 and 8 bits)
  std::array<std::uint8_t, 3> BackTriple{};  // the background as blue, green, red (24 bits)

  std::size_t BytesPerPixel() const { return BitCount == 24 ? 3 : 1; }
  // The quarter pass can run: a picture of at least one pixel, within
  // MAX_EFFECT_PIXELS (a two-colour or compressed one included: its pass
  // writes nothing).
  bool Usable() const;
  // Every pixel's bytes lie within the pixel data read (the file was whole).
  bool Complete() const;
  // Byte offset of pixel (column, row) from the start of the pixel data.
  std::size_t Offset(std::int32_t column, std::int32_t row) const {
    const std::size_t line = static_cast<std::size_t>(TopDown ? Height - row : row - 1);
    const auto index = static_cast<std::size_t>(column - 1);
    return line * Stride + (BitCount == 4 ? index / 2 : index * BytesPerPixel());
  }
  // Pixel (column, row) lies in the picture and its bytes in the pixel data.
  bool Holds(std::int32_t column, std::int32_t row) const {
    return column >= 1 && column <= Width && row >= 1 && row <= Height &&
           Offset(column, row) + (BitCount == 4 ? 1 : BytesPerPixel()) <= PixelBytes;
  }
};

// What the information header at the start of a DIB block says of its
// colour table: its entries (the header's count, or the full table of a
// 1-, 4- or 8-bit picture when the count is 0), where the pixels start
// (after the whole table as stated, but never beyond the block), and
// whether the pixels are compressed.
struct DibTable {
  std::int32_t TableEntries = 0;  // as stated; may be negative or huge
  std::int32_t ColourCount = 0;   // TableEntries capped to 256
  std::uint32_t BitsOffset = 0;
  std::uint16_t BitCount = 0;
  bool Compressed = false;
};
// block holds at least the 40-byte information header.
DibTable ReadDibTable(const std::uint8_t* block, std::size_t size);

// A picture as the effect code is handed it: its block (information
// header, colour table, pixels), where its pixels start, its depth, its
// colour count (2 for a two-colour picture, 3 marks a compressed one), and
// the background of its entry as palette index and as blue, green, red.
struct PictureView {
  const std::uint8_t* Block = nullptr;
  std::size_t Size = 0;
  std::uint32_t BitsOffset = 0;
  std::uint16_t BitCount = 0;
  std::int32_t ColourCount = 0;
  std::uint16_t BackIndex = 0;
  std::array<std::uint8_t, 3> BackTriple{};

  const std::uint8_t* Bits() const { return Block + BitsOffset; }
  // Bytes of pixel data actually read (none when the offset lies beyond).
  std::size_t PixelBytes() const { return BitsOffset < Size ? Size - BitsOffset : 0; }
};

PixelLayout MakePixelLayout(const PictureView& picture);

// Copies pixel (sourceColumn, sourceRow) of imageBits into pixel
// (column, row) of frame, or with out set paints that pixel with the
// background. Nothing happens for a two-colour or compressed bitmap, for
// a source whose bytes were not read (the pixel keeps what it had), and
// for a destination outside the picture or the buffer.
void CopyEffectPixel(const PixelLayout& layout, const std::uint8_t* imageBits, std::uint8_t* frame,
                     std::int32_t sourceColumn, std::int32_t sourceRow, std::int32_t column, std::int32_t row,
                     bool out);
