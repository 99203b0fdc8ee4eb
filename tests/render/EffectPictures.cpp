/*
 * Builds BMP files in memory from a function of column and row, loads them as the view the effect
 * code reads, and reads computed frames back. A file goes from MakeBmpFile, through PatchHeader if
 * a test wants a header that disagrees with the data, into LoadPicture; the frame computed from it
 * lands in a GuardedPixels. MakeBmpFile and PixelAt have to agree on numbering and half-byte
 * order, since tests compare what one wrote with what the other reads.
 */
#include "tests/render/EffectPictures.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace effecttest {
namespace {

// Lowest byte first, as BMP fields are stored: 1078, or 0x436, in 4 bytes becomes 36 04 00 00. The
// caller keeps at + bytes within the vector.
void Put(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

}  // namespace

std::vector<std::uint8_t> MakeBmpFile(const PictureFormat& format, const PixelValue& value) {
  const std::int64_t columns = std::max<std::int32_t>(format.Width, 0);
  const std::int64_t rows = std::llabs(format.Height);
  const std::size_t colours = format.BitCount == 4 ? 16 : format.BitCount == 8 ? 256 : 0;
  // Lines are padded to 4 bytes. Four bits need their own formula because columns * 4 / 8 rounds
  // down: 9 columns would get 4 bytes but fill 5, and (9 + 7) / 8 * 4 gives 8.
  const std::size_t stride = format.BitCount == 4 ? static_cast<std::size_t>((columns + 7) / 8 * 4)
                                                : static_cast<std::size_t>((columns * format.BitCount / 8 + 3) / 4 * 4);
  const std::size_t bitsOffset = 14 + 40 + 4 * colours;
  const std::size_t size = bitsOffset + stride * static_cast<std::size_t>(rows);
  std::vector<std::uint8_t> b(size, 0);
  b[0] = 'B';
  b[1] = 'M';
  Put(b, 2, static_cast<std::uint32_t>(size), 4);
  Put(b, 10, static_cast<std::uint32_t>(bitsOffset), 4);
  Put(b, 14, 40, 4);
  Put(b, 18, static_cast<std::uint32_t>(format.Width), 4);
  Put(b, 22, static_cast<std::uint32_t>(format.Height), 4);
  Put(b, 26, 1, 2);
  Put(b, 28, static_cast<std::uint32_t>(format.BitCount), 2);
  Put(b, 46, static_cast<std::uint32_t>(colours), 4);
  for (std::size_t i = 0; i < colours; ++i) {
    // Spreads 16 entries over the whole range: 15 * 17 = 255.
    const auto grey = static_cast<std::uint8_t>(colours == 16 ? i * 17 : i);
    b[54 + 4 * i] = b[55 + 4 * i] = b[56 + 4 * i] = grey;
  }
  for (std::int64_t row = 1; row <= rows; ++row) {
    // Row 1 is the bottom row: the first line of a bottom-up file, the last of a top-down one.
    const std::int64_t line = format.Height < 0 ? rows - row : row - 1;
    std::uint8_t* p = b.data() + bitsOffset + static_cast<std::size_t>(line) * stride;
    for (std::int64_t column = 1; column <= columns; ++column) {
      const std::uint32_t v = value(static_cast<int>(column), static_cast<int>(row));
      const auto i = static_cast<std::size_t>(column - 1);
      if (format.BitCount == 4) {
        std::uint8_t& byte = p[i / 2];
        // The left pixel of a pair takes the high half; the other half is kept.
        byte = static_cast<std::uint8_t>(i % 2 == 0 ? (byte & 0x0F) | (v << 4) : (byte & 0xF0) | (v & 0x0F));
      } else if (format.BitCount == 24) {
        Put(b, static_cast<std::size_t>(p - b.data()) + 3 * i, v, 3);
      } else {
        p[i] = static_cast<std::uint8_t>(v);
      }
    }
  }
  // The cut stops at the two headers but may take the colour table. The size field still names the
  // full length.
  b.resize(size - std::min(format.CutBytes, size - 14 - 40));
  return b;
}

TestPicture LoadPicture(const std::vector<std::uint8_t>& file, std::uint16_t backIndex,
                        std::array<std::uint8_t, 3> backTriple) {
  constexpr std::size_t FILE_HEADER = 14;
  EXPECT_GE(file.size(), FILE_HEADER + 40);
  TestPicture picture;
  // EXPECT_GE does not stop the function, so the min keeps the iterator valid for a shorter file.
  picture.Block.assign(file.begin() + static_cast<std::ptrdiff_t>(std::min(file.size(), FILE_HEADER)), file.end());
  const DibTable table = ReadDibTable(picture.Block.data(), picture.Block.size());
  PictureView& view = picture.Info;
  view.BitsOffset = table.BitsOffset;
  view.BitCount = table.BitCount;
  view.ColourCount = table.Compressed ? 3 : table.ColourCount;
  view.BackIndex = backIndex;
  view.BackTriple = backTriple;
  return picture;
}

void PatchHeader(std::vector<std::uint8_t>& file, std::size_t offset, std::uint32_t value) {
  Put(file, 14 + offset, value, 4);
}

// The whole store is filled with GUARD and the middle then zeroed; a size of 0 leaves just the two
// guards.
GuardedPixels::GuardedPixels(std::size_t size) : size_(size), store_(size + 2 * GUARD_BYTES, GUARD) {
  std::fill(Data(), Data() + size, 0);
}

std::vector<std::uint8_t> GuardedPixels::Bytes() const {
  return {store_.begin() + GUARD_BYTES, store_.begin() + static_cast<std::ptrdiff_t>(GUARD_BYTES + size_)};
}

bool GuardedPixels::GuardsIntact() const {
  const auto isGuard = [](std::uint8_t b) { return b == GUARD; };
  return std::all_of(store_.begin(), store_.begin() + GUARD_BYTES, isGuard) &&
         std::all_of(store_.end() - GUARD_BYTES, store_.end(), isGuard);
}

std::uint32_t PixelAt(const PixelLayout& layout, const std::uint8_t* pixels, int column, int row) {
  const std::uint8_t* p = pixels + layout.Offset(column, row);
  // Columns count from 1, so odd ones are in the high half.
  if (layout.BitCount == 4) return column % 2 != 0 ? *p >> 4 : *p & 0x0F;
  if (layout.BitCount == 24) return p[0] | (p[1] << 8) | (p[2] << 16);
  return *p;
}

// Packed as PixelAt packs a pixel, so the two compare directly: bytes 0x30, 0x20, 0x10 give
// 0x102030.
std::uint32_t Background(const PixelLayout& layout) {
  if (layout.BitCount == 4) return layout.BackIndex & 0x0Fu;
  if (layout.BitCount == 24) return layout.BackTriple[0] | (layout.BackTriple[1] << 8) | (layout.BackTriple[2] << 16);
  return layout.BackIndex;
}

}  // namespace effecttest
