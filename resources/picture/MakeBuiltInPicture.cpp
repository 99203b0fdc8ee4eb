// Build-time tool: draws the built-in picture that the build appends to the
// program, and writes it as an 8-bit BMP with a 256-colour palette.
//   MakeBuiltInPicture OUTPUT.bmp
#include "resources/picture/DuskScene.h"
#include "resources/picture/PaletteDither.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <vector>

namespace {

constexpr int PICTURE_WIDTH = 320;
constexpr int PICTURE_HEIGHT = 200;
constexpr std::uint32_t FILE_HEADER_SIZE = 14;
constexpr std::uint32_t INFO_HEADER_SIZE = 40;
constexpr std::uint32_t PALETTE_BYTES = PALETTE_SIZE * 4;
constexpr std::int32_t PIXELS_PER_METRE = 2835;  // 72 dots an inch

void Put16(std::vector<std::uint8_t>& out, std::uint16_t value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) {
    out.push_back(static_cast<std::uint8_t>(value >> shift));
  }
}

std::uint8_t ToByte(float value) {
  return static_cast<std::uint8_t>(std::lround(std::fmin(std::fmax(value, 0.0f), 255.0f)));
}

// A bottom-up BMP: BITMAPFILEHEADER, BITMAPINFOHEADER, 256 RGBQUADs, then
// rows from the bottom, each padded to four bytes.
std::vector<std::uint8_t> EncodeBmp8(const std::vector<std::uint8_t>& indices, int width,
                                     int height, const Palette& palette) {
  const std::uint32_t stride = (static_cast<std::uint32_t>(width) + 3) & ~3u;
  const std::uint32_t imageSize = stride * static_cast<std::uint32_t>(height);
  const std::uint32_t bitsOffset = FILE_HEADER_SIZE + INFO_HEADER_SIZE + PALETTE_BYTES;
  std::vector<std::uint8_t> out;
  out.reserve(bitsOffset + imageSize);

  out.push_back('B');
  out.push_back('M');
  Put32(out, bitsOffset + imageSize);
  Put16(out, 0);
  Put16(out, 0);
  Put32(out, bitsOffset);

  Put32(out, INFO_HEADER_SIZE);
  Put32(out, static_cast<std::uint32_t>(width));
  Put32(out, static_cast<std::uint32_t>(height));  // positive: bottom-up
  Put16(out, 1);                                   // planes
  Put16(out, 8);                                   // bits a pixel
  Put32(out, 0);                                   // BI_RGB
  Put32(out, imageSize);
  Put32(out, PIXELS_PER_METRE);
  Put32(out, PIXELS_PER_METRE);
  Put32(out, PALETTE_SIZE);  // colours used
  Put32(out, 0);             // all colours important

  for (const Rgb& c : palette) {
    out.push_back(ToByte(c.B));
    out.push_back(ToByte(c.G));
    out.push_back(ToByte(c.R));
    out.push_back(0);
  }

  for (int y = height - 1; y >= 0; --y) {
    const std::uint8_t* row = &indices[static_cast<std::size_t>(y) * width];
    out.insert(out.end(), row, row + width);
    out.insert(out.end(), stride - static_cast<std::uint32_t>(width), 0);
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT.bmp\n", argv[0]);
    return 2;
  }
  // Dither against the palette as it is stored, so no rounding error is lost.
  Palette palette = DuskScenePalette();
  for (Rgb& c : palette) {
    c = {static_cast<float>(ToByte(c.R)), static_cast<float>(ToByte(c.G)),
         static_cast<float>(ToByte(c.B))};
  }
  std::vector<Rgb> image = RenderDuskScene(PICTURE_WIDTH, PICTURE_HEIGHT);
  std::vector<std::uint8_t> indices =
      DitherToPalette(image, PICTURE_WIDTH, PICTURE_HEIGHT, palette);
  // The maker's saver shows the picture on light grey (192, 192, 192): give
  // that colour a palette entry no pixel uses, so the background brush,
  // which takes the palette's nearest colour, is exactly that grey.
  std::vector<bool> used(palette.size(), false);
  for (std::uint8_t index : indices) used[index] = true;
  for (std::size_t i = palette.size(); i-- > 0;) {
    if (!used[i]) {
      palette[i] = {192.0f, 192.0f, 192.0f};
      break;
    }
  }
  std::vector<std::uint8_t> bmp = EncodeBmp8(indices, PICTURE_WIDTH, PICTURE_HEIGHT, palette);

  std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bmp.data()), static_cast<std::streamsize>(bmp.size()));
  file.close();
  if (!file) {
    std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
    return 1;
  }
  return 0;
}
