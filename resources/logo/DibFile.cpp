/*
 * Builds a complete 4-bit BMP in memory from one-byte palette indices. Headers, palette and rows
 * are appended strictly in file order, because the Put helpers only push bytes at the end, low
 * byte first. Size and offset fields are therefore computed before any pixel is written.
 */
#include "resources/logo/DibFile.h"

namespace {

constexpr std::uint32_t FILE_HEADER_SIZE = 14;
constexpr std::uint32_t INFO_HEADER_SIZE = 40;
constexpr std::uint32_t PALETTE_BYTES = 16 * 4;

void Put16(std::vector<std::uint8_t>& out, std::uint32_t value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

}  // namespace

std::vector<std::uint8_t> EncodeVgaBmp4(const std::vector<std::uint8_t>& indices, int width, int height) {
  const auto w = static_cast<std::uint32_t>(width);
  const auto h = static_cast<std::uint32_t>(height);
  // Two pixels share a byte, so an odd width rounds up before the padding: 9 pixels need 5 bytes,
  // padded to 8.
  const std::uint32_t stride = ((w + 1) / 2 + 3) & ~3u;
  const std::uint32_t bitsOffset = FILE_HEADER_SIZE + INFO_HEADER_SIZE + PALETTE_BYTES;
  std::vector<std::uint8_t> out;
  out.reserve(bitsOffset + stride * h);
  out.push_back('B');
  out.push_back('M');
  Put32(out, bitsOffset + stride * h);
  Put32(out, 0);  // two reserved words
  Put32(out, bitsOffset);
  Put32(out, INFO_HEADER_SIZE);
  Put32(out, w);
  Put32(out, h);  // positive: bottom-up
  Put16(out, 1);  // planes
  Put16(out, 4);  // bits a pixel
  Put32(out, 0);  // BI_RGB
  Put32(out, stride * h);
  Put32(out, 2835);  // 72 dots an inch, both ways
  Put32(out, 2835);
  Put32(out, 16);  // colours used
  Put32(out, 0);   // all important
  for (const VgaColour& c : VGA_PALETTE) {
    out.push_back(c.B);
    out.push_back(c.G);
    out.push_back(c.R);
    out.push_back(0);
  }
  // Testing before decrementing lets the unsigned counter reach row 0 and stop there.
  for (std::uint32_t row = h; row-- > 0;) {
    std::vector<std::uint8_t> line(stride, 0);
    for (std::uint32_t x = 0; x < w; ++x) {
      // The mask keeps an index above 15 from spilling into the neighbouring pixel's nibble; the
      // left pixel of a pair takes the high one.
      const std::uint8_t index = indices[row * w + x] & 0x0F;
      line[x / 2] |= x % 2 == 0 ? static_cast<std::uint8_t>(index << 4) : index;
    }
    out.insert(out.end(), line.begin(), line.end());
  }
  return out;
}
