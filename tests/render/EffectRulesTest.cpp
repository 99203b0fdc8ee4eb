// The worked frames of the six effects, on pictures whose pixel values
// name their own column or row, so that each frame pixel shows which
// source pixel it took. Every frame is computed between guard bytes.
#include "render/EffectPass.h"

#include "render/EffectId.h"
#include "render/Random.h"
#include "tests/render/EffectPictures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

using effecttest::Background;
using effecttest::PixelAt;

// Values start at 1, so none equals the background index 0 that Load sets, and the 8-bit tests
// keep their widths and heights below 256 so that each value fits its byte.
std::uint32_t ColumnValue(int column, int) { return static_cast<std::uint32_t>(column); }
std::uint32_t RowValue(int, int row) { return static_cast<std::uint32_t>(row); }
// 24 bits: blue the column, green the row, red a mark no background has.
std::uint32_t Coordinates(int column, int row) {
  return 0x800000u | (static_cast<std::uint32_t>(row) << 8) | static_cast<std::uint32_t>(column);
}

// Holds one picture with its layout and the last frame computed from it. Load comes first, Compute
// then replaces frame_, and At and the background checks read that frame. The seed source captures
// this, so TearDown has to take it away before the object goes.
class EffectRulesTest : public ::testing::Test {
 protected:
  void SetUp() override { SetSeedSource([this] { return seed_; }); }
  void TearDown() override { SetSeedSource(nullptr); }

  void Load(const effecttest::PictureFormat& format, const effecttest::PixelValue& value,
            std::array<std::uint8_t, 3> backTriple = {0x30, 0x20, 0x10}) {
    image_ = effecttest::LoadPicture(effecttest::MakeBmpFile(format, value), 0, backTriple);
    layout_ = MakePixelLayout(image_);
  }
  // Frame f of effect, computed as the show computes it.
  void Compute(int effect, int frame, std::uint32_t seed = 1) {
    // Set before Reseed, because the seed source reads seed_ when it is called.
    seed_ = seed;
    Reseed();
    effecttest::GuardedPixels pixels(layout_.PixelBytes);
    ComputeWholeFrame(layout_, image_.ImageBits(), effect, frame, pixels.Data());
    EXPECT_TRUE(pixels.GuardsIntact()) << EffectName(effect) << " frame " << frame;
    frame_ = pixels.Bytes();
  }
  std::uint32_t At(int column, int row) const { return PixelAt(layout_, frame_.data(), column, row); }
  bool IsBackground(int column, int row) const { return At(column, row) == Background(layout_); }
  // Counts by value, so it is right only for pictures in which no pixel has the background's
  // value.
  int BackgroundCount() const {
    int count = 0;
    for (int row = 1; row <= layout_.Height; ++row) {
      for (int column = 1; column <= layout_.Width; ++column) count += IsBackground(column, row);
    }
    return count;
  }

  effecttest::TestPicture image_;
  PixelLayout layout_;
  std::vector<std::uint8_t> frame_;
  std::uint32_t seed_ = 1;
};

TEST_F(EffectRulesTest, TwirlShrinksTheWidthToTwelveColumnsAndEndsMirrored) {
  Load({100, 80, 8}, ColumnValue);
  Compute(Twirl, 5);
  for (int row = 1; row <= 80; ++row) {
    for (int column = 1; column <= 100; ++column) {
      EXPECT_EQ(IsBackground(column, row), column < 45 || column > 56) << column << "," << row;
    }
  }
  // Column 45 is 5 left of the middle column 50. 5 * 100 / 11 = 45.45 rounds to 45, and 50 - 45
  // gives source column 5. Column 56 is its mirror, 101 - 45, and takes 101 - 5 = 96.
  EXPECT_EQ(At(45, 1), 5u);
  EXPECT_EQ(At(56, 80), 96u);

  Compute(Twirl, 9);
  for (int row = 1; row <= 80; ++row) {
    EXPECT_TRUE(IsBackground(1, row));
    EXPECT_TRUE(IsBackground(100, row));
    for (int column = 2; column <= 99; ++column) {
      // A plain mirror would take 101 - column. The scale is -100 / 97 rather than -1, so rounding
      // may move the source by one column. Column 1 would need source 101, hence the background at
      // both edges.
      EXPECT_LE(std::abs(static_cast<int>(At(column, row)) - (101 - column)), 1) << column << "," << row;
    }
  }
}

TEST_F(EffectRulesTest, FlipShrinksTheHeightToTenRowsAndEndsUpsideDown) {
  Load({10, 192, 8}, RowValue);
  Compute(Flip, 5);
  for (int row = 1; row <= 192; ++row) {
    for (int column = 1; column <= 10; ++column) {
      // The edges 92 and 101 leave 101 - 92 + 1 = 10 rows of image.
      EXPECT_EQ(IsBackground(column, row), row < 92 || row > 101) << column << "," << row;
    }
  }
  // Rows mirror about row 96: row 1 is 95 below it and takes 96 + 95 = 191, which is 192 - row.
  Compute(Flip, 9);  // scale -1
  for (int row = 1; row <= 95; ++row) {
    for (int column = 1; column <= 10; ++column) EXPECT_EQ(At(column, row), 192u - row) << column << "," << row;
  }
}

TEST_F(EffectRulesTest, InvertEndsTurnedByHalfATurn) {
  // Both sizes stay below 256, so column and row each keep a byte of their own in the pixel.
  Load({100, 80, 24}, Coordinates, {0x33, 0x22, 0x11});
  Compute(Invert, 9);
  for (int row = 1; row <= 80; ++row) {
    EXPECT_TRUE(IsBackground(1, row));
    EXPECT_TRUE(IsBackground(100, row));
    for (int column = 2; column <= 99; ++column) {
      const std::uint32_t p = At(column, row);
      // Half a turn mirrors both ways, to 101 - column and 81 - row. The low byte gives the source
      // column and the next one the source row, each within one for rounding.
      EXPECT_LE(std::abs(static_cast<int>(p & 0xFF) - (101 - column)), 1) << column << "," << row;
      EXPECT_LE(std::abs(static_cast<int>((p >> 8) & 0xFF) - (81 - row)), 1) << column << "," << row;
    }
  }
}

TEST_F(EffectRulesTest, WipeCoversFromTheLeftEdgeBySevenths) {
  Load({100, 6, 8}, ColumnValue);
  struct Case {
    int Frame;
    int FirstShown;  // columns before it are background: left of the middle
                     // those below k, right of it those up to k
  };
  // The values fit k = (frame - 1) * (100 / 7), or 14 a frame. Frame 2 has k = 14, left of the
  // middle, so column 14 shows. Frames 5 and 8 have 56 and 98, right of it, so 57 and 99 are the
  // first. In frame 9, 112 lies beyond the width, and 101 stands for no column at all.
  for (const Case& c : {Case{2, 14}, Case{5, 57}, Case{8, 99}, Case{9, 101}}) {
    Compute(Wipe, c.Frame);
    for (int row = 1; row <= 6; ++row) {
      for (int column = 1; column <= 100; ++column) {
        const bool shown = column >= c.FirstShown;
        EXPECT_EQ(At(column, row), shown ? static_cast<std::uint32_t>(column) : 0u)
            << "frame " << c.Frame << " at " << column << "," << row;
      }
    }
  }
}

TEST_F(EffectRulesTest, DropOutMovesTheImageDownAndFillsFromTheTop) {
  struct Case {
    int Height;
    int Frame;
    std::vector<std::pair<int, int>> Rows;  // destination row, its source row (0: background)
  };
  // At height 192 the source is row + c, with c = 24, 91 and 192 in frames 2, 5 and 9. In frame 2,
  // row 168 takes 192, while row 169 would need 216 and becomes background. In frame 9 even row 1
  // would need 193, so nothing of the image is left.
  const Case cases[] = {
      {192, 2, {{1, 25}, {100, 124}, {168, 192}, {169, 0}, {192, 0}}},
      {192, 5, {{1, 92}, {101, 192}, {102, 0}, {192, 0}}},
      {192, 9, {{1, 0}, {96, 0}, {97, 0}, {192, 0}}},
      // The spreading makes c = -1: rows 1 and 8 have no source.
      {8, 2, {{1, 0}, {2, 1}, {3, 2}, {6, 7}, {7, 8}, {8, 0}}},
  };
  for (const Case& c : cases) {
    Load({5, c.Height, 8}, RowValue);
    Compute(DropOut, c.Frame);
    for (const auto& [row, source] : c.Rows) {
      for (int column = 1; column <= 5; ++column) {
        EXPECT_EQ(At(column, row), static_cast<std::uint32_t>(source))
            << "height " << c.Height << " frame " << c.Frame << " row " << row;
      }
    }
  }
}

TEST_F(EffectRulesTest, FadeOutIsSymmetricRandomAndWhollyBackgroundAtTheEnd) {
  // Column plus row runs from 2 to 180, so the values run from 3 to 181 and no image pixel can be
  // mistaken for background index 0.
  Load({100, 80, 8}, [](int column, int row) { return static_cast<std::uint32_t>((column + row) % 200 + 1); });
  Compute(FadeOut, 2, 5);
  for (int row = 1; row <= 80; ++row) {
    for (int column = 1; column <= 100; ++column) {
      // A pixel shares its fate with its mirrors at 101 - column and 81 - row, so one random
      // decision settles four pixels.
      EXPECT_EQ(IsBackground(column, row), IsBackground(101 - column, row)) << column << "," << row;
      EXPECT_EQ(IsBackground(column, row), IsBackground(column, 81 - row)) << column << "," << row;
      if (!IsBackground(column, row)) {
        EXPECT_EQ(At(column, row), static_cast<std::uint32_t>((column + row) % 200 + 1));
      }
    }
  }
  // A third of the positions turn to background in frame 2.
  EXPECT_NEAR(BackgroundCount() / 8000.0, 3.0 / 9, 0.05);
  // Copied because the next Compute replaces frame_. Another seed has to give another pattern.
  const std::vector<std::uint8_t> first = frame_;
  Compute(FadeOut, 2, 6);
  EXPECT_NE(frame_, first);
  // No image pixel is left by frame 8, and frame 9 must not bring one back. 8000 is 100 * 80, the
  // whole picture.
  for (int frame : {8, 9}) {
    Compute(FadeOut, frame);
    EXPECT_EQ(BackgroundCount(), 8000) << "frame " << frame;
  }
}

TEST_F(EffectRulesTest, AFourBitImageOfOddWidthUsesTheRightHalfBytes) {
  // Values run from 1 to 15: they fit a half-byte and never equal background 0.
  const auto value = [](int column, int row) { return static_cast<std::uint32_t>((column + 3 * row) % 15 + 1); };
  for (const int width : {7, 13}) {
    auto file = effecttest::MakeBmpFile({width, 5, 4}, value);
    // The spare low half of each line's last byte holds a mark, which no
    // frame may take or write.
    const std::size_t stride = static_cast<std::size_t>((width + 7) / 8 * 4);
    // 14 + 40 + 64 skips the headers and 16 colour entries of 4 bytes. For width 7, byte 7 / 2 = 3
    // holds column 7 in its high half and the spare half below it.
    for (std::size_t line = 0; line < 5; ++line) file[14 + 40 + 64 + line * stride + width / 2] |= 0x0F;
    // The same picture at 8 bits serves as the reference. It is loaded first and copied out, since
    // the 4-bit picture then takes its place in the members that Compute uses.
    Load({width, 5, 8}, value);
    const PixelLayout bytes = layout_;
    const effecttest::TestPicture byteImage = image_;
    image_ = effecttest::LoadPicture(file);
    layout_ = MakePixelLayout(image_);
    for (int effect = Twirl; effect <= DropOut; ++effect) {
      for (int frame = 2; frame <= 9; ++frame) {
        Compute(effect, frame);
        const std::vector<std::uint8_t> nibbles = frame_;
        effecttest::GuardedPixels wide(bytes.PixelBytes);
        // The seed Compute uses by default, so that the random effect picks the same positions at
        // both depths.
        seed_ = 1;
        Reseed();
        ComputeWholeFrame(bytes, byteImage.ImageBits(), effect, frame, wide.Data());
        for (int row = 1; row <= 5; ++row) {
          for (int column = 1; column <= width; ++column) {
            EXPECT_EQ(PixelAt(layout_, nibbles.data(), column, row), PixelAt(bytes, wide.Data(), column, row))
                << EffectName(effect) << " frame " << frame << " at " << column << "," << row;
          }
          // The frame starts as zeros, so a spare half that is still 0 was neither written nor
          // given the source's mark.
          EXPECT_EQ(nibbles[static_cast<std::size_t>(row - 1) * stride + width / 2] & 0x0F, 0)
              << EffectName(effect) << " frame " << frame << " row " << row;
        }
      }
    }
  }
}

// Frame 9 of the wipe is background throughout. The colour differs from the buffer's initial zeros
// in every byte, so each one must really have been written.
TEST_F(EffectRulesTest, TwentyFourBitBackgroundIsTheColourItself) {
  Load({9, 9, 24}, Coordinates, {0x30, 0x20, 0x10});
  Compute(Wipe, 9);
  for (std::size_t row = 0; row < 9; ++row) {
    for (std::size_t column = 0; column < 9; ++column) {
      // Lines are found by the stride, because 9 pixels of 3 bytes make 27, which is padded to 28.
      const std::uint8_t* p = frame_.data() + row * layout_.Stride + 3 * column;
      EXPECT_EQ(p[0], 0x30);  // blue
      EXPECT_EQ(p[1], 0x20);  // green
      EXPECT_EQ(p[2], 0x10);  // red
    }
  }
}

}  // namespace
