#include "render/EffectPixels.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

std::uint32_t U32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::int32_t I32(const std::uint8_t* p) { return static_cast<std::int32_t>(U32(p)); }

std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

constexpr std::size_t INFO_HEADER_SIZE = 40;

}  // namespace

bool PixelLayout::Usable() const {
  return Width >= 1 && Height >= 1 &&
         static_cast<std::int64_t>(Width) * Height <= MAX_EFFECT_PIXELS;
}

bool PixelLayout::Complete() const {
  if (!Usable()) return false;
  // The last pixel stored: column Width of the last stored line.
  const std::size_t lastLine = static_cast<std::size_t>(Height - 1) * Stride;
  const auto lastIndex = static_cast<std::size_t>(Width - 1);
  const std::size_t end = BitCount == 4 ? lastLine + lastIndex / 2 + 1 : lastLine + (lastIndex + 1) * BytesPerPixel();
  return end <= PixelBytes;
}

DibTable ReadDibTable(const std::uint8_t* block, std::size_t size) {
  DibTable table;
  if (size < INFO_HEADER_SIZE) return table;
  const std::uint32_t biSize = U32(block);
  table.BitCount = U16(block + 14);
  table.Compressed = U32(block + 16) != 0;
  auto n = static_cast<std::int32_t>(U32(block + 32));
  if (n == 0) {
    if (table.BitCount == 1) n = 2;
    if (table.BitCount == 4) n = 16;
    if (table.BitCount == 8) n = 256;
  }
  table.TableEntries = n;
  // The offset skips the whole table as the header states it; a table
  // claimed larger than the block leaves no pixels rather than wrapping.
  const std::uint64_t offset = static_cast<std::uint64_t>(biSize) + 4ull * static_cast<std::uint32_t>(n);
  table.BitsOffset = static_cast<std::uint32_t>(std::min<std::uint64_t>(offset, size));
  table.ColourCount = (n > 256 || n < 0) ? 256 : n;
  return table;
}

PixelLayout MakePixelLayout(const PictureView& image) {
  PixelLayout layout;
  if (image.Size < INFO_HEADER_SIZE) return layout;
  const std::int32_t width = I32(image.Block + 4);
  const std::int32_t height = I32(image.Block + 8);
  // The full 32-bit sizes, as the bitmap is drawn; a height of INT32_MIN
  // has no positive count of rows and leaves the layout unusable.
  layout.Width = width;
  layout.Height = height == INT32_MIN ? 0 : std::abs(height);
  layout.TopDown = height < 0;
  layout.BitCount = image.BitCount;
  const std::int64_t columns = width > 0 ? width : 0;
  const auto bytesPerPixel = static_cast<std::int64_t>(layout.BytesPerPixel());
  layout.Stride = image.BitCount == 4 ? static_cast<std::size_t>((columns + 7) / 8 * 4)
                                      : static_cast<std::size_t>((columns * bytesPerPixel + 3) / 4 * 4);
  layout.PixelBytes = image.PixelBytes();
  const std::int32_t kind = image.ColourCount & 0xFF;
  layout.NoPixels = kind == 2 || kind == 3;
  layout.BackIndex = static_cast<std::uint8_t>(image.BackIndex);
  layout.BackTriple = image.BackTriple;
  return layout;
}

void CopyEffectPixel(const PixelLayout& layout, const std::uint8_t* imageBits, std::uint8_t* frame,
                     std::int32_t sourceColumn, std::int32_t sourceRow, std::int32_t column, std::int32_t row,
                     bool out) {
  if (layout.NoPixels || !layout.Holds(column, row)) return;
  if (!out && !layout.Holds(sourceColumn, sourceRow)) return;
  std::uint8_t* to = frame + layout.Offset(column, row);
  const std::uint8_t* from = out ? nullptr : imageBits + layout.Offset(sourceColumn, sourceRow);
  if (layout.BitCount == 4) {
    // An odd column is the high half of its byte, an even one the low half.
    std::uint8_t value = layout.BackIndex & 0x0F;
    if (!out) value = (sourceColumn % 2 != 0) ? static_cast<std::uint8_t>(*from >> 4) : (*from & 0x0F);
    *to = (column % 2 != 0) ? static_cast<std::uint8_t>((*to & 0x0F) | (value << 4))
                            : static_cast<std::uint8_t>((*to & 0xF0) | value);
  } else if (layout.BitCount == 24) {
    if (out) {
      std::memcpy(to, layout.BackTriple.data(), 3);
    } else {
      std::memcpy(to, from, 3);
    }
  } else {
    *to = out ? layout.BackIndex : *from;
  }
}
