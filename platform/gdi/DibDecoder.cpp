/*
 * Turns the bytes of a device-independent bitmap into surface pixels. ReadDibFormat checks the
 * header and fills the DibFormat that the other calls take their sizes, depth and table position
 * from, so it has to succeed first. ReadColourTable then resolves the colours, and DecodeDib sends
 * the data down the run-length or the plain path, writing screen pixels. PackDib is the
 * alternative to DecodeDib: it stores indices or 24-bit triples without row padding and leaves the
 * colours unresolved. Both put bottom-up rows the right way round.
 */
#include "internal/DibDecoder.h"

#include "platform/gdi/Bitmap.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace gdi_internal {
namespace {

// Built byte by byte, so p needs no alignment and the value is little-endian on any host.
DWORD Dword(const BYTE* p) {
  return static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) |
         (static_cast<DWORD>(p[2]) << 16) | (static_cast<DWORD>(p[3]) << 24);
}
WORD Word(const BYTE* p) { return static_cast<WORD>(p[0] | (p[1] << 8)); }

// A pair accepted here is one the decoders have a case for, and its bit count is never zero, which
// DecodePlain relies on when it divides by it.
bool ValidDepth(int bitCount, DWORD compression) {
  switch (compression) {
    case BI_RGB:
      return bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 16 || bitCount == 24 ||
             bitCount == 32;
    case BI_RLE8: return bitCount == 8;
    case BI_RLE4: return bitCount == 4;
    case BI_BITFIELDS: return bitCount == 16 || bitCount == 32;
    default: return false;
  }
}

// A channel of a 16- or 32-bit pixel scaled to 0..255.
struct Channel {
  DWORD Mask = 0;
  int Shift = 0;
  DWORD Max = 0;
  explicit Channel(DWORD mask) : Mask(mask) {
    if (mask == 0) return;
    Shift = std::countr_zero(mask);
    Max = mask >> Shift;
  }
  // Scales with rounding to nearest. Mask 0x7C00 gives Shift 10 and Max 31, so a channel value of
  // 16 becomes (16 * 255 + 15) / 31 = 132. An empty mask yields 0 rather than a division by zero.
  BYTE Of(DWORD pixel) const {
    if (Max == 0) return 0;
    return static_cast<BYTE>((((pixel & Mask) >> Shift) * 255 + Max / 2) / Max);
  }
};

// Surface row of DIB row r.
Pixel* RowOf(Surface& image, const DibFormat& format, int r) {
  // Bottom-up data starts with the lowest row: with Height 10, row 0 goes to y = 9. The image must
  // have the DIB's own size, which DecodeDib checks.
  const int y = format.TopDown ? r : image.Height - 1 - r;
  return image.Pixels.data() + static_cast<std::size_t>(y) * image.Width;
}

void DecodeRow(const DibFormat& format, const ColourTable& colours, const BYTE* src, int count,
               Pixel* dst) {
  switch (format.BitCount) {
    case 1:
      // The leftmost pixel is the highest bit: x = 9 reads byte 1 shifted right by 6.
      for (int x = 0; x < count; ++x) dst[x] = colours[(src[x >> 3] >> (7 - (x & 7))) & 1];
      break;
    case 4:
      // Even x takes the high nibble, odd x the low one.
      for (int x = 0; x < count; ++x) dst[x] = colours[(src[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0F];
      break;
    case 8:
      for (int x = 0; x < count; ++x) dst[x] = colours[src[x]];
      break;
    case 24:
      // The file order is blue, green, red.
      for (int x = 0; x < count; ++x, src += 3) dst[x] = PixelFromRgb(src[2], src[1], src[0]);
      break;
    case 16:
    case 32: {
      const Channel r(format.Masks[0]), g(format.Masks[1]), b(format.Masks[2]);
      // With these masks the channels already sit where a Pixel has them, so the three scalings
      // per pixel can be skipped.
      const bool plain = format.BitCount == 32 && format.Masks[0] == 0x00FF0000 &&
                         format.Masks[1] == 0x0000FF00 && format.Masks[2] == 0x000000FF;
      for (int x = 0; x < count; ++x) {
        const DWORD p = format.BitCount == 16 ? Word(src + 2 * x) : Dword(src + 4 * x);
        dst[x] = plain ? (p & PIXEL_WHITE) : PixelFromRgb(r.Of(p), g.Of(p), b.Of(p));
      }
      break;
    }
  }
}

int DecodePlain(const DibFormat& format, const ColourTable& colours, const BYTE* bits,
                std::size_t bitsSize, int startScan, int scanLines, Surface& image) {
  // Rows are padded to four bytes: 5 pixels of 24 bits are 120 bits, and (120 + 31) / 32 * 4 = 16
  // bytes.
  const std::size_t stride =
      (static_cast<std::size_t>(format.Width) * format.BitCount + 31) / 32 * 4;
  // Added as long long so that a large start and count cannot overflow before the cap at Height.
  const int end = static_cast<int>(
      std::min<long long>(static_cast<long long>(startScan) + scanLines, format.Height));
  int rows = 0;
  for (int r = std::max(startScan, 0); r < end; ++r) {
    // The data begins with row startScan, not with row 0 of the DIB.
    const std::size_t offset = static_cast<std::size_t>(r - startScan) * stride;
    if (offset >= bitsSize) break;
    // Data may end inside a row. Its whole pixels are still decoded (10 bytes at 24 bits give 80 /
    // 24 = 3), the rest of the row keeps what the image held, and the row counts as decoded.
    const std::size_t available = std::min(stride, bitsSize - offset);
    const int count =
        static_cast<int>(std::min<std::size_t>(format.Width, available * 8 / format.BitCount));
    DecodeRow(format, colours, bits + offset, count, RowOf(image, format, r));
    ++rows;
  }
  return rows;
}

// RLE8 and RLE4: pairs of (count, value) runs, and after a zero count the
// escapes 0 end of line, 1 end of bitmap, 2 delta (dx, dy), or n >= 3: n
// literal pixels padded to a 16-bit boundary. Runs past the row's end are
// cut there.
int DecodeRle(const DibFormat& format, const ColourTable& colours, const BYTE* bits,
              std::size_t bitsSize, Surface& image) {
  const bool four = format.Compression == BI_RLE4;
  std::size_t pos = 0;
  long long x = 0, y = 0;
  // The bounds test is needed because a delta can move x and y past the edges. x advances even
  // when nothing is written.
  auto put = [&](unsigned index) {
    if (x < format.Width && y < format.Height)
      RowOf(image, format, static_cast<int>(y))[x] = colours[index];
    ++x;
  };
  while (pos + 2 <= bitsSize && y < format.Height) {
    const unsigned count = bits[pos], value = bits[pos + 1];
    pos += 2;
    if (count > 0) {
      // RLE4 runs alternate the two nibbles, high one first: count 5 with value 0x12 gives 1, 2,
      // 1, 2, 1.
      for (unsigned i = 0; i < count && x < format.Width; ++i) {
        put(four ? ((i & 1) ? value & 0x0F : value >> 4) : value);
      }
      continue;
    }
    if (value == 0) {
      x = 0;
      ++y;
    } else if (value == 1) {
      break;
    } else if (value == 2) {
      if (pos + 2 > bitsSize) break;
      // Pixels jumped over are not written and keep what the surface held.
      x += bits[pos];
      y += bits[pos + 1];
      pos += 2;
    } else {
      // Five RLE4 literals take (5 + 1) / 2 = 3 bytes, and the padding below moves pos on by 4.
      const std::size_t bytes = four ? (value + 1) / 2 : value;
      const std::size_t available = std::min(bytes, bitsSize - pos);
      for (unsigned i = 0; i < value; ++i) {
        const std::size_t at = four ? i / 2 : i;
        if (at >= available) break;
        put(four ? ((i & 1) ? bits[pos + at] & 0x0F : bits[pos + at] >> 4) : bits[pos + at]);
      }
      if (available < bytes) break;
      pos += bytes + (bytes & 1);
    }
  }
  // y counts from 0, hence the + 1; the cap covers a y that an end of line or a delta carried past
  // the last row.
  return static_cast<int>(std::min<long long>(y + 1, format.Height));
}

}  // namespace

// Writes to format only on success, so a failed call leaves the caller's value as it was.
bool ReadDibFormat(const BYTE* info, std::size_t infoSize, DibFormat* format) {
  if (info == nullptr || infoSize < 12) return false;
  const DWORD headerSize = Dword(info);
  long long height = 0;
  DibFormat f;
  // The 12-byte header has unsigned 16-bit sizes, so such a DIB cannot be top-down.
  if (headerSize == 12) {
    f.CoreHeader = true;
    f.Width = Word(info + 4);
    height = Word(info + 6);
    f.BitCount = Word(info + 10);
    f.Compression = BI_RGB;
  } else {
    if (headerSize < 40 || infoSize < 40) return false;
    f.Width = static_cast<LONG>(Dword(info + 4));
    height = static_cast<LONG>(Dword(info + 8));
    f.BitCount = Word(info + 14);
    f.Compression = Dword(info + 16);
  }
  f.TopDown = height < 0;
  // Negated as long long, because the lowest LONG has no positive counterpart in 32 bits.
  height = height < 0 ? -height : height;
  if (f.Width <= 0 || height <= 0 || f.Width > MAX_SURFACE_SIDE || height > MAX_SURFACE_SIDE) {
    return false;
  }
  f.Height = static_cast<int>(height);
  if (!ValidDepth(f.BitCount, f.Compression)) return false;
  f.TableOffset = headerSize;
  if (f.BitCount <= 8) {
    const std::size_t full = std::size_t{1} << f.BitCount;
    const DWORD used = f.CoreHeader ? 0 : Dword(info + 32);
    // Zero means a full table, and a larger count is cut: 300 entries claimed at 8 bits become
    // 256.
    f.TableEntries = used == 0 ? full : std::min<std::size_t>(used, full);
  } else if (f.Compression == BI_BITFIELDS) {
    // The masks follow a 40-byte header and lie inside a longer one.
    if (infoSize < 52) return false;
    for (int i = 0; i < 3; ++i) f.Masks[i] = Dword(info + 40 + 4 * i);
  } else if (f.BitCount == 16) {
    // Without explicit masks, 16-bit pixels are five bits a channel with the top bit unused.
    f.Masks[0] = 0x7C00;
    f.Masks[1] = 0x03E0;
    f.Masks[2] = 0x001F;
  } else {
    f.Masks[0] = 0x00FF0000;
    f.Masks[1] = 0x0000FF00;
    f.Masks[2] = 0x000000FF;
  }
  *format = f;
  return true;
}

ColourTable ReadColourTable(const DibFormat& format, const BYTE* info, std::size_t infoSize,
                            bool paletteIndices,
                            const std::function<Pixel(unsigned)>& paletteColour) {
  ColourTable table;
  // Indices beyond the stored entries, or beyond where info is cut off, come out black.
  table.fill(PIXEL_BLACK);
  const std::size_t entrySize = paletteIndices ? 2 : (format.CoreHeader ? 3 : 4);
  for (std::size_t i = 0; i < format.TableEntries; ++i) {
    const std::size_t at = format.TableOffset + i * entrySize;
    // at is compared first so that the unsigned subtraction cannot wrap.
    if (at > infoSize || infoSize - at < entrySize) break;
    const BYTE* e = info + at;
    table[i] = paletteIndices ? paletteColour(Word(e)) : PixelFromRgb(e[2], e[1], e[0]);
  }
  return table;
}

int DecodeDib(const DibFormat& format, const ColourTable& colours, const BYTE* bits,
              std::size_t bitsSize, int startScan, int scanLines, Surface& image) {
  if (bits == nullptr || image.Width != format.Width || image.Height != format.Height) return 0;
  // Run-length rows have no fixed size to skip by, so the stream is decoded from its start and
  // startScan and scanLines play no part.
  if (format.Compression == BI_RLE8 || format.Compression == BI_RLE4) {
    return DecodeRle(format, colours, bits, bitsSize, image);
  }
  return DecodePlain(format, colours, bits, bitsSize, startScan, scanLines, image);
}

// Takes no data size: the caller must have checked that bits holds Height full strides, and must
// have allocated PackedBytes for this size and packing. Only uncompressed 1, 4, 8 and 24 bits are
// handled. Source rows are padded but packed ones are not, so 5 pixels of 24 bits shrink from 16
// bytes to 15.
void PackDib(const DibFormat& format, const BYTE* bits, Surface& image) {
  const std::size_t stride = (static_cast<std::size_t>(format.Width) * format.BitCount + 31) / 32 * 4;
  const std::size_t bytesPixel = format.BitCount == 24 ? 3 : 1;
  for (int r = 0; r < format.Height; ++r) {
    const int y = format.TopDown ? r : format.Height - 1 - r;
    const BYTE* src = bits + static_cast<std::size_t>(r) * stride;
    std::uint8_t* dst = image.PackedBytes->data() + static_cast<std::size_t>(y) * format.Width * bytesPixel;
    switch (format.BitCount) {
      case 1:
        for (int x = 0; x < format.Width; ++x) dst[x] = (src[x >> 3] >> (7 - (x & 7))) & 1;
        break;
      case 4:
        for (int x = 0; x < format.Width; ++x) dst[x] = (src[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0F;
        break;
      case 8:
        std::memcpy(dst, src, static_cast<std::size_t>(format.Width));
        break;
      case 24:
        std::memcpy(dst, src, static_cast<std::size_t>(format.Width) * 3);
        break;
    }
  }
}

}  // namespace gdi_internal
