// Photos of every width from 1 to 70 and a few larger ones, in each format
// and each pixel layout FFmpeg decodes it to, shown at their size and
// scaled down. FFmpeg's converters write whole SIMD blocks: a buffer
// handed to them that is exactly as large as the picture is overrun at
// some widths. Only glibc's malloc checks see that (the sanitizers do not
// look inside FFmpeg), so scripts/test runs these in a Release build with
// MALLOC_CHECK_=3 as well, where an overrun aborts the test.
#include "photo/PhotoDecoder.h"
#include "tests/photo/DecodedDib.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using phototest::Bytes;
using phototest::Corners;
using phototest::Decode;
using phototest::Dib;

// Even: FFmpeg's converters take the rows of a 4:2:0 picture in pairs, and
// those are the ones that write past a row's end.
constexpr int HEIGHT = 16;

std::vector<int> Widths() {
  std::vector<int> widths;
  for (int w = 1; w <= 70; ++w) widths.push_back(w);
  for (int w : {127, 129, 200, 257, 1001}) widths.push_back(w);
  return widths;
}

// A screen on which none of the pictures is scaled.
PhotoTarget WholeSize() {
  PhotoTarget target;
  target.ScreenWidth = 1920;
  target.ScreenHeight = 1080;
  return target;
}

struct Layout {
  const char* What;
  const char* Extension;
  const char* Options;  // the ffmpeg command's options for the output
  bool Transparent;     // the left half is transparent
  const char* Corners;  // the colours of the four quarters, as Corners names them
};

// Transparent pixels are laid on blue.
constexpr Layout LAYOUTS[] = {
    {"JPEG 4:2:0", "jpg", "-pix_fmt yuvj420p", false, "YGRB"},
    {"JPEG 4:2:2", "jpg", "-pix_fmt yuvj422p", false, "YGRB"},
    {"JPEG 4:4:4", "jpg", "-pix_fmt yuvj444p", false, "YGRB"},
    {"PNG palette", "png", "-pix_fmt pal8", false, "YGRB"},
    {"PNG grey", "png", "-pix_fmt gray", false, "ygrb"},
    {"PNG RGBA", "png", "-pix_fmt rgba", true, "BGBB"},
    {"PNG 16-bit", "png", "-pix_fmt rgb48be", false, "YGRB"},
    {"GIF", "gif", "-pix_fmt rgb8", false, "YGRB"},
    {"WebP lossy", "webp", "-c:v libwebp -pix_fmt yuv420p", false, "YGRB"},
    {"WebP lossless", "webp", "-c:v libwebp -lossless 1", false, "YGRB"},
    {"WebP lossy with alpha", "webp", "-c:v libwebp -pix_fmt yuva420p", true, "BGBB"},
    {"TIFF", "tiff", "-pix_fmt rgb24", false, "YGRB"},
};

// Makes the four quarters at each width in dir, as dir/WIDTH.EXTENSION,
// with one run of the ffmpeg command.
bool MakePictures(const Layout& layout, const testsupport::TempDir& dir) {
  std::string graph;
  std::string outputs;
  for (int w : Widths()) {
    const std::string name = std::to_string(w);
    if (!graph.empty()) graph += ";";
    // An opaque source, unless transparent: a WebP made from one with an
    // alpha channel keeps it, even where every pixel is opaque.
    graph += "color=c=black:size=" + name + "x" + std::to_string(HEIGHT) + ":duration=1," +
             (layout.Transparent ? "format=rgba," : "format=rgb24,") +
             "geq=r='255*lt(X,W/2)':g='255*lt(Y,H/2)':b='255*gte(X,W/2)*gte(Y,H/2)'" +
             (layout.Transparent ? ":a='255*gte(X,W/2)'" : "") + "[w" + name + "]";
    outputs += " -map '[w" + name + "]' -frames:v 1 -threads 1 " + std::string(layout.Options) + " '" +
               dir.File(name + "." + layout.Extension) + "'";
  }
  return testsupport::RunFfmpeg("-filter_complex_threads 1 -filter_complex \"" + graph + "\"" + outputs);
}

TEST(PhotoLayoutsTest, EveryWidthOfEveryLayoutDecodesAtItsSizeAndScaledDown) {
  PhotoTarget whole = WholeSize();
  whole.BackBlue = 255;
  // A pixel limit that scales all but the narrowest pictures down, each
  // to a width of its own.
  PhotoTarget small = whole;
  small.MaxPixels = 150;
  for (const Layout& layout : LAYOUTS) {
    testsupport::TempDir dir;
    ASSERT_TRUE(MakePictures(layout, dir)) << layout.What;
    for (int w : Widths()) {
      const Bytes file = testsupport::ReadBytes(dir.File(std::to_string(w) + "." + layout.Extension));
      Bytes block;
      const Dib dib = Decode(file, &block, whole);
      EXPECT_EQ(dib.Width, w) << layout.What;
      EXPECT_EQ(dib.Height, HEIGHT) << layout.What << " " << w;
      // Narrower pictures blur their quarters together.
      if (w >= 16) {
        EXPECT_EQ(Corners(block, dib), layout.Corners) << layout.What << " " << w;
      }
      const Dib scaled = Decode(file, &block, small);
      EXPECT_LE(scaled.Width, w) << layout.What;
      EXPECT_LE(scaled.Width * scaled.Height, small.MaxPixels) << layout.What << " " << w;
    }
  }
}

// A JPEG read at a half, a quarter and an eighth of its size, in each
// chroma sampling: the reduced picture keeps its colours where they are
// (a reading whose chroma planes came out finer than the sampling says
// coloured the quarters wrongly).
TEST(PhotoLayoutsTest, JpegsOfEverySamplingKeepTheirColoursWhenReadReduced) {
  constexpr const char* SAMPLINGS[] = {"yuvj420p", "yuvj422p", "yuvj444p", "yuvj440p", "yuvj411p"};
  constexpr std::size_t COUNT = std::size(SAMPLINGS);
  testsupport::TempDir dir;
  // The four quarters, split once for each sampling's output.
  std::string graph =
      "color=c=black:size=256x128:duration=1,format=rgb24,"
      "geq=r='255*lt(X,W/2)':g='255*lt(Y,H/2)':b='255*gte(X,W/2)*gte(Y,H/2)',split=" +
      std::to_string(COUNT);
  std::string outputs;
  for (std::size_t i = 0; i < COUNT; ++i) {
    const std::string label = "[q" + std::to_string(i) + "]";
    graph += label;
    outputs += " -map '" + label + "' -frames:v 1 -threads 1 -pix_fmt " + SAMPLINGS[i] + " '" +
               dir.File(std::string(SAMPLINGS[i]) + ".jpg") + "'";
  }
  ASSERT_TRUE(testsupport::RunFfmpeg("-filter_complex_threads 1 -filter_complex \"" + graph + "\"" + outputs));
  for (const char* sampling : SAMPLINGS) {
    const Bytes file = testsupport::ReadBytes(dir.File(std::string(sampling) + ".jpg"));
    // Screens of the whole, a half, a quarter and an eighth: read at that
    // reduction.
    for (int reduction : {1, 2, 4, 8}) {
      PhotoTarget target;
      target.ScreenWidth = 256 / reduction;
      target.ScreenHeight = 128 / reduction;
      Bytes block;
      const Dib dib = Decode(file, &block, target);
      ASSERT_EQ(dib.Width, 256 / reduction) << sampling << " at 1/" << reduction;
      EXPECT_EQ(Corners(block, dib), "YGRB") << sampling << " at 1/" << reduction;
    }
  }
}

// A baseline JPEG of one flat colour, with a sample a component (one:
// grey; four: CMYK, stored inverted as Adobe's files store it). The ffmpeg
// command writes neither kind. Each 8 x 8 block holds its DC coefficient
// alone, so the scan is the first block's DC value for each component and
// then nothing but "no change, end of block".
Bytes FlatJpeg(int width, int height, const std::vector<int>& samples) {
  const auto hi = [](int v) { return static_cast<std::uint8_t>(v >> 8); };
  const auto lo = [](int v) { return static_cast<std::uint8_t>(v & 0xFF); };
  Bytes out = {0xFF, 0xD8};
  const auto segment = [&](std::uint8_t marker, const Bytes& body) {
    const int length = static_cast<int>(body.size()) + 2;
    out.insert(out.end(), {0xFF, marker, hi(length), lo(length)});
    out.insert(out.end(), body.begin(), body.end());
  };
  const int components = static_cast<int>(samples.size());
  // APP14 "Adobe", colour transform 0: the components are CMYK as they are.
  if (components == 4) segment(0xEE, {'A', 'd', 'o', 'b', 'e', 0, 100, 0, 0, 0, 0, 0});
  Bytes quantisation(65, 1);  // table 0, every step 1
  quantisation[0] = 0;
  segment(0xDB, quantisation);
  Bytes frame = {8, hi(height), lo(height), hi(width), lo(width), static_cast<std::uint8_t>(components)};
  for (int c = 0; c < components; ++c) frame.insert(frame.end(), {static_cast<std::uint8_t>(c + 1), 0x11, 0});
  segment(0xC0, frame);
  // DC table 0: the sizes 0 to 11, four bits each; AC table 0: the end of
  // block alone, two bits (00).
  Bytes dcTable = {0x00, 0, 0, 0, 12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  for (std::uint8_t size = 0; size < 12; ++size) dcTable.push_back(size);
  segment(0xC4, dcTable);
  segment(0xC4, {0x10, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x00});
  Bytes scan = {static_cast<std::uint8_t>(components)};
  for (int c = 0; c < components; ++c) scan.insert(scan.end(), {static_cast<std::uint8_t>(c + 1), 0x00});
  scan.insert(scan.end(), {0, 63, 0});
  segment(0xDA, scan);

  std::uint32_t bits = 0;
  int count = 0;
  const auto put = [&](std::uint32_t value, int length) {
    for (int i = length - 1; i >= 0; --i) {
      bits = (bits << 1) | ((value >> i) & 1);
      if (++count == 8) {
        out.push_back(static_cast<std::uint8_t>(bits));
        if (bits == 0xFF) out.push_back(0);  // a data byte 0xFF is followed by 0
        bits = 0;
        count = 0;
      }
    }
  };
  const int blocks = ((width + 7) / 8) * ((height + 7) / 8);
  for (int block = 0; block < blocks; ++block) {
    for (int c = 0; c < components; ++c) {
      // The DC coefficient of a flat block is 8 x (sample - 128).
      const int dc = block == 0 ? 8 * (samples[static_cast<std::size_t>(c)] - 128) : 0;
      int size = 0;
      while ((std::abs(dc) >> size) != 0) ++size;
      put(static_cast<std::uint32_t>(size), 4);
      if (size > 0) put(static_cast<std::uint32_t>(dc >= 0 ? dc : dc + (1 << size) - 1), size);
      put(0, 2);
    }
  }
  if (count > 0) put(0xFF, 8 - count);  // the last byte is filled with ones
  out.insert(out.end(), {0xFF, 0xD9});
  return out;
}

TEST(PhotoLayoutsTest, GreyAndCmykJpegsOfEveryWidthDecodeToTheirColour) {
  const struct {
    const char* What;
    std::vector<int> Samples;
    std::array<int, 3> Rgb;
  } cases[] = {
      {"grey", {100}, {100, 100, 100}},
      // Orange, no black: cyan none, magenta half, yellow full, inverted.
      {"CMYK", {255, 128, 0, 255}, {255, 128, 0}},
  };
  for (const auto& c : cases) {
    for (int w : Widths()) {
      const Bytes file = FlatJpeg(w, HEIGHT, c.Samples);
      Bytes block;
      const Dib dib = Decode(file, &block, WholeSize());
      ASSERT_EQ(dib.Width, w) << c.What;
      ASSERT_EQ(dib.Height, HEIGHT) << c.What << " " << w;
      for (int y = 0; y < HEIGHT; y += HEIGHT - 1) {
        for (int x = 0; x < w; ++x) {
          const std::array<int, 3> rgb = dib.At(block, x, y);
          for (int i = 0; i < 3; ++i) ASSERT_NEAR(rgb[i], c.Rgb[i], 3) << c.What << " " << w << " at " << x << "," << y;
        }
      }
    }
  }
}

}  // namespace

// YCbCr photos are fitted as planes and turned into BGR rows by the
// decoder itself: their pixels must be those the ffmpeg command gives for
// the same photo fitted with the same filter (its decoder and converter
// differ from these by a level or two). A wrong coefficient, the chroma
// planes swapped or a sample off by one, rows in the wrong order or the
// wrong range would each stand out.
TEST(PhotoLayoutsTest, YCbCrPhotosGetTheColoursOfFfmpegsOwnFitting) {
  const struct {
    const char* What;
    const char* Options;
    const char* Extension;
  } photos[] = {
      {"JPEG 4:4:4", "-pix_fmt yuvj444p -q:v 2", "jpg"},
      {"JPEG 4:2:0", "-pix_fmt yuvj420p -q:v 2", "jpg"},
      {"JPEG 4:2:2", "-pix_fmt yuvj422p -q:v 2", "jpg"},
      {"WebP lossy (limited range)", "-c:v libwebp -pix_fmt yuv420p -quality 95", "webp"},
  };
  // At its size, and fitted (not so far down that a JPEG is read reduced).
  const struct {
    int Width;
    int Height;
  } sizes[] = {{320, 240}, {200, 150}};
  testsupport::TempDir dir;
  for (const auto& photo : photos) {
    const std::string file = dir.File(std::string("photo.") + photo.Extension);
    ASSERT_TRUE(testsupport::RunFfmpeg("-f lavfi -i testsrc2=size=320x240 -frames:v 1 " + std::string(photo.Options) +
                                       " '" + file + "'"))
        << photo.What;
    const Bytes bytes = testsupport::ReadBytes(file);
    for (const auto& size : sizes) {
      const std::string raw = dir.File("expected.rgb");
      ASSERT_TRUE(testsupport::RunFfmpeg("-i '" + file + "' -vf scale=" + std::to_string(size.Width) + ":" +
                                         std::to_string(size.Height) + ":flags=area -pix_fmt rgb24 -f rawvideo '" +
                                         raw + "'"));
      const Bytes expected = testsupport::ReadBytes(raw);
      ASSERT_EQ(expected.size(), static_cast<std::size_t>(size.Width) * size.Height * 3);
      PhotoTarget target;
      target.ScreenWidth = size.Width;
      target.ScreenHeight = size.Height;
      Bytes block;
      const Dib dib = Decode(bytes, &block, target);
      ASSERT_EQ(dib.Width, size.Width) << photo.What;
      ASSERT_EQ(dib.Height, size.Height) << photo.What;
      int largest = 0;
      double total = 0;
      for (int y = 0; y < dib.Height; ++y) {
        for (int x = 0; x < dib.Width; ++x) {
          const std::array<int, 3> got = dib.At(block, x, y);
          for (int c = 0; c < 3; ++c) {
            const int d = std::abs(got[c] - expected[(static_cast<std::size_t>(y) * dib.Width + x) * 3 + c]);
            largest = std::max(largest, d);
            total += d;
          }
        }
      }
      const double mean = total / (3.0 * dib.Width * dib.Height);
      EXPECT_LE(largest, 8) << photo.What << " at " << size.Width;
      EXPECT_LE(mean, 1.2) << photo.What << " at " << size.Width;
    }
  }
}
