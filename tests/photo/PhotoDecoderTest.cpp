// Photos on their own: which format the first bytes announce, the eight
// EXIF orientations, the fit rule, each format decoded into a 24-bit
// block, and the files that are refused.
#include "photo/PhotoDecoder.h"
#include "photo/PhotoFormat.h"
#include "photo/PhotoGeometry.h"
#include "tests/photo/DecodedDib.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using phototest::Bytes;
using phototest::Corners;
using phototest::Decode;
using phototest::Dib;

Bytes Photo(const std::string& name) { return testsupport::ReadBytes(std::string(TEST_PHOTOS) + "/" + name); }

// The JPEG with an APP1 "Exif" segment holding the orientation put right
// after its start marker, in either byte order.
Bytes WithOrientation(const Bytes& jpeg, int orientation, bool bigEndian) {
  Bytes tiff = bigEndian ? Bytes{'M', 'M', 0, 42, 0, 0, 0, 8, 0, 1, 0x01, 0x12, 0, 3, 0, 0, 0, 1, 0,
                                 static_cast<std::uint8_t>(orientation), 0, 0, 0, 0, 0, 0}
                         : Bytes{'I', 'I', 42, 0, 8, 0, 0, 0, 1, 0, 0x12, 0x01, 3, 0, 1, 0, 0, 0,
                                 static_cast<std::uint8_t>(orientation), 0, 0, 0, 0, 0, 0, 0};
  Bytes segment = {0xFF, 0xE1, 0, static_cast<std::uint8_t>(2 + 6 + tiff.size()), 'E', 'x', 'i', 'f', 0, 0};
  segment.insert(segment.end(), tiff.begin(), tiff.end());
  Bytes out(jpeg.begin(), jpeg.begin() + 2);
  out.insert(out.end(), segment.begin(), segment.end());
  out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
  return out;
}

using Rgba = std::array<std::uint8_t, 4>;
// A picture's pixels by rows, from the top.
using Grid = std::vector<std::vector<Rgba>>;

// An uncompressed TIFF of the grid, RGB, or RGBA with its alpha apart from
// the colours, whose first directory holds the orientation, in either byte
// order.
Bytes PixelTiff(const Grid& grid, bool alpha, int orientation, bool bigEndian) {
  const auto height = static_cast<std::uint32_t>(grid.size());
  const auto width = static_cast<std::uint32_t>(grid[0].size());
  const std::uint32_t samples = alpha ? 4 : 3;
  Bytes out;
  auto u16 = [&](unsigned v) {
    const std::uint8_t hi = static_cast<std::uint8_t>(v >> 8), lo = static_cast<std::uint8_t>(v);
    out.push_back(bigEndian ? hi : lo);
    out.push_back(bigEndian ? lo : hi);
  };
  auto u32 = [&](std::uint32_t v) {
    if (bigEndian) {
      u16(v >> 16);
      u16(v & 0xFFFF);
    } else {
      u16(v & 0xFFFF);
      u16(v >> 16);
    }
  };
  struct Entry {
    unsigned Tag, Type;
    std::uint32_t Count, Value;
  };
  constexpr unsigned SHORT = 3, LONG = 4;
  const std::uint32_t entryCount = alpha ? 11 : 10;
  const std::uint32_t bitsAt = 8 + 2 + 12 * entryCount + 4;
  const std::uint32_t pixelsAt = bitsAt + 2 * samples;
  std::vector<Entry> entries = {
      {256, SHORT, 1, width}, {257, SHORT, 1, height}, {258, SHORT, samples, bitsAt},  // 8 bits each
      {259, SHORT, 1, 1},                                                           // no compression
      {262, SHORT, 1, 2},                                                           // RGB
      {273, LONG, 1, pixelsAt}, {274, SHORT, 1, static_cast<std::uint32_t>(orientation)},
      {277, SHORT, 1, samples}, {278, SHORT, 1, height}, {279, LONG, 1, width * height * samples},
  };
  if (alpha) entries.push_back({338, SHORT, 1, 2});  // the extra sample is alpha, not multiplied in
  out.assign(2, bigEndian ? 'M' : 'I');
  u16(42);
  u32(8);
  u16(entryCount);
  for (const Entry& e : entries) {
    u16(e.Tag);
    u16(e.Type);
    u32(e.Count);
    if (e.Type == SHORT && e.Count == 1) {
      u16(e.Value);  // a short sits in the first half of the value field
      u16(0);
    } else {
      u32(e.Value);
    }
  }
  u32(0);
  for (std::uint32_t i = 0; i < samples; ++i) u16(8);
  for (const auto& row : grid) {
    for (const Rgba& pixel : row) out.insert(out.end(), pixel.begin(), pixel.begin() + samples);
  }
  return out;
}

// An 8 x 4 RGB TIFF of the four quarters (yellow, green over red, blue)
// whose first directory holds the orientation, in either byte order.
Bytes QuadTiff(int orientation, bool bigEndian) {
  constexpr int WIDTH = 8, HEIGHT = 4;
  Grid grid(HEIGHT, std::vector<Rgba>(WIDTH));
  for (int y = 0; y < HEIGHT; ++y) {
    for (int x = 0; x < WIDTH; ++x) {
      const bool left = x < WIDTH / 2, top = y < HEIGHT / 2;
      grid[y][x] = {static_cast<std::uint8_t>(left ? 255 : 0), static_cast<std::uint8_t>(top ? 255 : 0),
                    static_cast<std::uint8_t>(!left && !top ? 255 : 0), 255};
    }
  }
  return PixelTiff(grid, false, orientation, bigEndian);
}

// A white PNG of one bit a pixel: a picture of 100 megapixels that FFmpeg
// decodes into 12 MB.
Bytes WhitePng(int width, int height) {
  testsupport::TempDir dir;
  const std::string path = dir.File("white.png");
  std::FILE* file = std::fopen(path.c_str(), "wb");
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 1, PNG_COLOR_TYPE_GRAY,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<png_byte> row(static_cast<std::size_t>(width + 7) / 8, 0xFF);
  for (int y = 0; y < height; ++y) png_write_row(png, row.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(file);
  return testsupport::ReadBytes(path);
}

TEST(PhotoFormatTest, TheFirstBytesNameTheFormat) {
  const struct {
    std::string Bytes;
    PhotoFormat Format;
  } cases[] = {
      {"\xFF\xD8\xFF\xE0", PhotoFormat::Jpeg},
      {"\xFF\xD8\xFE", PhotoFormat::None},
      {"\x89PNG\r\n\x1A\n", PhotoFormat::Png},
      {"\x89PNG\r\n", PhotoFormat::None},
      {"GIF87a", PhotoFormat::Gif},
      {"GIF89a", PhotoFormat::Gif},
      {"GIF90a", PhotoFormat::None},
      {std::string("RIFF\0\0\0\0WEBP", 12), PhotoFormat::Webp},
      {std::string("RIFF\0\0\0\0AVI ", 12), PhotoFormat::None},
      {std::string("II*\0", 4), PhotoFormat::Tiff},
      {std::string("MM\0*", 4), PhotoFormat::Tiff},
      {std::string("II+\0", 4), PhotoFormat::None},
      {"BM", PhotoFormat::None},
      {"", PhotoFormat::None},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SniffPhoto(reinterpret_cast<const std::uint8_t*>(c.Bytes.data()), c.Bytes.size()), c.Format)
        << testing::PrintToString(c.Bytes);
  }
}

TEST(PhotoGeometryTest, TheFitKeepsProportionsWithinTheScreenAndThePixelLimitAndNeverEnlarges) {
  const struct {
    const char* What;
    int Width, Height, ScreenWidth, ScreenHeight;
    FitSize Expected;
  } cases[] = {
      {"wide, by the screen's width", 3000, 1000, 640, 480, {640, 213}},
      {"wide, by the pixel limit", 4000, 3000, 1920, 1080, {643, 482}},
      {"tall, by the screen's height", 2000, 3000, 640, 480, {320, 480}},
      {"tall, by the screen's height again", 1000, 4000, 1920, 1080, {270, 1080}},
      {"tall, by the pixel limit", 1000, 4000, 1920, 1200, {278, 1115}},
      {"small: kept as it is", 300, 200, 640, 480, {300, 200}},
      {"exactly at the limit: kept", 622, 500, 1920, 1080, {622, 500}},
      {"one pixel over the limit", 623, 500, 1920, 1080, {622, 499}},
      {"exactly the screen", 640, 480, 640, 480, {640, 480}},
      {"a line: one pixel high at least", 20000, 3, 640, 480, {640, 1}},
  };
  for (const auto& c : cases) {
    const FitSize fit = FitPicture(c.Width, c.Height, c.ScreenWidth, c.ScreenHeight, 311'000);
    EXPECT_EQ(fit.Width, c.Expected.Width) << c.What;
    EXPECT_EQ(fit.Height, c.Expected.Height) << c.What;
    EXPECT_LE(static_cast<std::int64_t>(fit.Width) * fit.Height, 311'000) << c.What;
  }
}

// A JPEG's orientation comes in its Exif segment, a TIFF's in its own
// first directory.
TEST(PhotoDecoderTest, EachOfTheEightOrientationsShowsThePictureUpright) {
  const Bytes quad = Photo("quad.jpg");
  // The stored picture: yellow, green over red, blue; 64 x 32.
  const struct {
    int Orientation;
    const char* Corners;  // top left, top right, bottom left, bottom right
  } cases[] = {
      {1, "YGRB"}, {2, "GYBR"}, {3, "BRGY"}, {4, "RBYG"},
      {5, "YRGB"}, {6, "RYBG"}, {7, "BGRY"}, {8, "GBYR"},
  };
  for (const auto& c : cases) {
    for (const bool bigEndian : {false, true}) {
      const Bytes file = WithOrientation(quad, c.Orientation, bigEndian);
      EXPECT_EQ(ReadOrientation(PhotoFormat::Jpeg, file.data(), file.size()), c.Orientation);
      Bytes block;
      const Dib dib = Decode(file, &block);
      const bool turned = c.Orientation >= 5;
      EXPECT_EQ(dib.Width, turned ? 32 : 64) << c.Orientation;
      EXPECT_EQ(dib.Height, turned ? 64 : 32) << c.Orientation;
      EXPECT_EQ(Corners(block, dib), c.Corners) << c.Orientation << (bigEndian ? " MM" : " II");
      const Bytes tiff = QuadTiff(c.Orientation, bigEndian);
      EXPECT_EQ(ReadOrientation(PhotoFormat::Tiff, tiff.data(), tiff.size()), c.Orientation);
      Bytes tiffBlock;
      const Dib tiffDib = Decode(tiff, &tiffBlock);
      EXPECT_EQ(tiffDib.Width, turned ? 4 : 8) << "TIFF " << c.Orientation;
      EXPECT_EQ(tiffDib.Height, turned ? 8 : 4) << "TIFF " << c.Orientation;
      EXPECT_EQ(Corners(tiffBlock, tiffDib), c.Corners) << "TIFF " << c.Orientation << (bigEndian ? " MM" : " II");
    }
  }
  // No segment, an orientation out of range, or a directory cut short: upright.
  Bytes cut = WithOrientation(quad, 6, false);
  cut[5] = 24;  // the segment ends inside the directory's entry
  cut.erase(cut.begin() + 28, cut.begin() + 38);
  for (const Bytes& file : {quad, WithOrientation(quad, 9, false), WithOrientation(quad, 0, true), cut}) {
    EXPECT_EQ(ReadOrientation(PhotoFormat::Jpeg, file.data(), file.size()), 1);
  }
}

// The grid turned a quarter to the right, and mirrored left to right.
Grid TurnedRight(const Grid& grid) {
  Grid out(grid[0].size(), std::vector<Rgba>(grid.size()));
  for (std::size_t y = 0; y < grid.size(); ++y) {
    for (std::size_t x = 0; x < grid[0].size(); ++x) out[x][grid.size() - 1 - y] = grid[y][x];
  }
  return out;
}
Grid Mirrored(Grid grid) {
  for (auto& row : grid) std::reverse(row.begin(), row.end());
  return grid;
}

// Every pixel of a picture shown at its size, in each orientation, opaque
// and with every kind of alpha: each lands where the orientation puts it,
// an opaque one with its own colour, the others laid on the background
// with rounding.
TEST(PhotoDecoderTest, EveryPixelIsTurnedUprightAndLaidOnTheBackgroundExactly) {
  // 5 x 3: rows padded to four bytes either way up; alpha from none to full.
  constexpr int WIDTH = 5, HEIGHT = 3;
  const std::uint8_t alphas[WIDTH * HEIGHT] = {0, 255, 1, 254, 127, 128, 255, 64, 200, 255, 2, 253, 255, 100, 30};
  Grid stored(HEIGHT, std::vector<Rgba>(WIDTH));
  for (int y = 0; y < HEIGHT; ++y) {
    for (int x = 0; x < WIDTH; ++x) {
      stored[y][x] = {static_cast<std::uint8_t>(40 * x + 10), static_cast<std::uint8_t>(250 - 70 * y),
                      static_cast<std::uint8_t>(17 * (x + WIDTH * y) + 3), alphas[x + WIDTH * y]};
    }
  }
  // What each orientation does to show the stored picture upright.
  const std::function<Grid(const Grid&)> upright[] = {
      nullptr,
      [](const Grid& g) { return g; },
      [](const Grid& g) { return Mirrored(g); },
      [](const Grid& g) { return TurnedRight(TurnedRight(g)); },
      [](const Grid& g) { return TurnedRight(TurnedRight(Mirrored(g))); },
      [](const Grid& g) { return Mirrored(TurnedRight(g)); },
      [](const Grid& g) { return TurnedRight(g); },
      [](const Grid& g) { return TurnedRight(Mirrored(g)); },
      [](const Grid& g) { return TurnedRight(TurnedRight(TurnedRight(g))); },
  };
  PhotoTarget target;
  target.BackRed = 10;
  target.BackGreen = 20;
  target.BackBlue = 200;
  const std::array<int, 3> back = {target.BackRed, target.BackGreen, target.BackBlue};
  for (const bool alpha : {false, true}) {
    for (int orientation = 1; orientation <= 8; ++orientation) {
      const Grid expected = upright[orientation](stored);
      Bytes block;
      const Dib dib = Decode(PixelTiff(stored, alpha, orientation, false), &block, target);
      ASSERT_EQ(dib.Height, static_cast<int>(expected.size())) << orientation;
      ASSERT_EQ(dib.Width, static_cast<int>(expected[0].size())) << orientation;
      for (int y = 0; y < dib.Height; ++y) {
        for (int x = 0; x < dib.Width; ++x) {
          const Rgba& pixel = expected[y][x];
          const int a = alpha ? pixel[3] : 255;
          std::array<int, 3> rgb{};
          for (int i = 0; i < 3; ++i) rgb[i] = (pixel[i] * a + back[i] * (255 - a) + 127) / 255;
          EXPECT_EQ(dib.At(block, x, y), rgb) << (alpha ? "RGBA" : "RGB") << ", orientation " << orientation
                                              << ", at " << x << "," << y;
        }
      }
    }
  }
}

TEST(PhotoDecoderTest, EveryFormatDecodesAndTransparentPixelsTakeTheBackground) {
  for (const char* name : {"quad.jpg", "quad.png", "quad.gif", "quad.webp", "quad.tiff"}) {
    Bytes block;
    const Dib dib = Decode(Photo(name), &block);
    EXPECT_EQ(dib.Width, 64) << name;
    EXPECT_EQ(dib.Height, 32) << name;
    EXPECT_EQ(Corners(block, dib), "YGRB") << name;
  }
  PhotoTarget target;
  target.BackRed = 10;
  target.BackGreen = 20;
  target.BackBlue = 200;
  Bytes block;
  const Dib dib = Decode(Photo("alpha.png"), &block, target);
  EXPECT_EQ(dib.At(block, 5, 5), (std::array<int, 3>{10, 20, 200}));   // transparent: the background
  EXPECT_EQ(dib.At(block, 60, 5), (std::array<int, 3>{0, 255, 0}));    // opaque: the picture
}

TEST(PhotoDecoderTest, ALargeJpegIsTurnedAndFitted) {
  // 3000 x 2000, orientation 6, on a 640 x 480 screen: 320 x 480, upright.
  const Bytes file = WithOrientation(Photo("wide.jpg"), 6, false);
  Bytes block;
  const Dib dib = Decode(file, &block);
  EXPECT_EQ(dib.Width, 320);
  EXPECT_EQ(dib.Height, 480);
  EXPECT_EQ(Corners(block, dib), "RYBG");
}

TEST(PhotoDecoderTest, DamagedOrHugeFilesAreRefused) {
  const Bytes jpeg = Photo("quad.jpg");
  const Bytes png = Photo("quad.png");
  Bytes truncatedJpeg(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(jpeg.size() * 2 / 3));
  Bytes truncatedPng(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(png.size() / 2));
  // The frame header claims 12000 x 9000, 108 megapixels.
  Bytes hugeJpeg = jpeg;
  for (std::size_t i = 2; i + 9 < hugeJpeg.size(); ++i) {
    if (hugeJpeg[i] == 0xFF && hugeJpeg[i + 1] == 0xC0) {
      hugeJpeg[i + 5] = 9000 >> 8, hugeJpeg[i + 6] = 9000 & 0xFF;
      hugeJpeg[i + 7] = 12000 >> 8, hugeJpeg[i + 8] = 12000 & 0xFF;
      break;
    }
  }
  // The header of a PNG of 20000 x 6000, 120 megapixels.
  Bytes hugePng = png;
  hugePng[16] = 0, hugePng[17] = 0, hugePng[18] = 20000 >> 8, hugePng[19] = 20000 & 0xFF;
  hugePng[20] = 0, hugePng[21] = 0, hugePng[22] = 6000 >> 8, hugePng[23] = 6000 & 0xFF;
  const struct {
    const char* What;
    Bytes File;
    PhotoError Expected;
  } cases[] = {
      {"a JPEG cut off", truncatedJpeg, PhotoError::Damaged},
      {"a PNG cut off", truncatedPng, PhotoError::Damaged},
      {"a JPEG of 108 megapixels", hugeJpeg, PhotoError::TooLarge},
      {"a PNG of 120 megapixels", hugePng, PhotoError::TooLarge},
      {"a bitmap", testsupport::MakeBmp8(4, 4), PhotoError::NotAPhoto},
      {"a PNG signature alone", Bytes(png.begin(), png.begin() + 8), PhotoError::Damaged},
  };
  for (const auto& c : cases) {
    Bytes block{1, 2, 3};
    EXPECT_EQ(DecodePhoto(c.File.data(), c.File.size(), PhotoTarget{}, &block), c.Expected) << c.What;
    EXPECT_TRUE(block.empty()) << c.What;
  }
}

TEST(PhotoDecoderTest, APictureOfUpToAHundredMegapixelsIsShownAndALargerOneRefused) {
  const struct {
    int Width, Height;
    PhotoError Expected;
  } cases[] = {
      {9990, 9990, PhotoError::None},
      {10000, 10000, PhotoError::None},
      {10001, 10000, PhotoError::TooLarge},
  };
  for (const auto& c : cases) {
    const Bytes file = WhitePng(c.Width, c.Height);
    Bytes block;
    EXPECT_EQ(DecodePhoto(file.data(), file.size(), PhotoTarget{}, &block), c.Expected) << c.Width << "x" << c.Height;
    if (c.Expected == PhotoError::None && block.size() > 40) {
      // Fitted to the 640 x 480 screen, and white.
      const Dib dib{phototest::I32(block, 4), phototest::I32(block, 8)};
      EXPECT_EQ(dib.Width, 480) << c.Width;
      EXPECT_EQ(dib.Height, 480) << c.Width;
      EXPECT_EQ(dib.At(block, 0, 0), (std::array<int, 3>{255, 255, 255})) << c.Width;
      EXPECT_EQ(dib.At(block, 479, 479), (std::array<int, 3>{255, 255, 255})) << c.Width;
    }
  }
}

}  // namespace
