// The pass as a whole: its row-at-a-time frames are those of the pixel
// rules, a top-down bitmap cycles as a bottom-up one, and pictures whose
// sizes make no sense write nothing outside their buffers.
#include "render/EffectPass.h"

#include "render/EffectId.h"
#include "render/EffectRows.h"
#include "render/EffectRules.h"
#include "render/Random.h"
#include "tests/render/EffectPictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>

namespace {

using effecttest::GuardedPixels;
using effecttest::MakeBmpFile;
using effecttest::PixelAt;

// Multiplying the column by 7, which is odd, keeps values within a row apart for 16 columns at 4
// bits and 256 at 8 bits. In 8 bits, column 2 of row 3 gives 14 + 39 = 53. At 24 bits the row sits
// above the low 12 bits, so pixels stay distinct while columns are below 4096: (1, 1) gives
// 0x5A1001.
std::uint32_t Pattern(int bitCount, int column, int row) {
  if (bitCount == 4) return static_cast<std::uint32_t>(column * 7 + row * 3) % 16;
  if (bitCount == 8) return static_cast<std::uint32_t>(column * 7 + row * 13) % 256;
  return (static_cast<std::uint32_t>(row) << 12) ^ static_cast<std::uint32_t>(column) ^ 0x5A0000u;
}

// The background, index 5 or the bytes 1, 2, 3, differs from the zeros a GuardedPixels starts
// with, so a background pixel that was never written does not pass for one that was.
effecttest::TestPicture Picture(effecttest::PictureFormat format) {
  return effecttest::LoadPicture(
      MakeBmpFile(format, [&](int column, int row) { return Pattern(format.BitCount, column, row); }), 5, {1, 2, 3});
}

// With the seed fixed, each Reseed starts the same random sequence again. The tests need that to
// compare two runs of an effect that draws random numbers.
class EffectPassTest : public ::testing::Test {
 protected:
  void SetUp() override { SetSeedSource([] { return 99u; }); }
  void TearDown() override { SetSeedSource(nullptr); }
};

TEST_F(EffectPassTest, RowsGiveTheFramesOfThePixelRules) {
  struct Size {
    std::int32_t Width, Height;
  };
  // Odd and even sizes, single rows and columns, widths on both sides of 256 and one top-down
  // height.
  const Size sizes[] = {{1, 1}, {2, 2}, {3, 1}, {1, 4}, {7, 5}, {8, 8}, {13, 10}, {16, 9}, {100, 80}, {203, 7}, {262, 5}, {9, -6}};
  for (const int bitCount : {4, 8, 24}) {
    for (const Size& size : sizes) {
      const effecttest::TestPicture image = Picture({size.Width, size.Height, bitCount});
      const PixelLayout layout = MakePixelLayout(image);
      ASSERT_TRUE(layout.Complete());
      for (int frame = 2; frame <= 9; ++frame) {
        const FrameGeometry geometry = ComputeFrameGeometry(frame, layout.Width, layout.Height);
        const FrameInput input{layout, image.ImageBits(), geometry, frame};
        // One plan serves all effects of a frame, so anything one effect left behind in it would
        // show up as a difference in a later one.
        RowPlan plan(input);
        for (int effect = Twirl; effect <= DropOut; ++effect) {
          GuardedPixels byRule(layout.PixelBytes);
          GuardedPixels byRow(layout.PixelBytes);
          Reseed();
          // HalfWidth is Width / 2, so a width of 7 runs x from 1 to 4, the middle column, and a
          // width of 1 still runs once. Random numbers are drawn in this order, rows outside and
          // columns inside, and ComputeRow has to draw them likewise to match.
          for (std::int32_t y = 1; y <= geometry.HalfHeight + 1; ++y) {
            for (std::int32_t x = 1; x <= geometry.HalfWidth + 1; ++x) {
              ApplyPixelRule(effect, input, byRule.Data(), x, y);
            }
          }
          Reseed();
          for (std::int32_t y = 1; y <= geometry.HalfHeight + 1; ++y) plan.ComputeRow(effect, y, byRow.Data());
          const std::string at = std::string(EffectName(effect)) + " frame " + std::to_string(frame) + " of " +
                                 std::to_string(size.Width) + "x" + std::to_string(size.Height) + "x" +
                                 std::to_string(bitCount);
          // Whole buffers are compared rather than pixels through PixelAt, so a stray write
          // between the lines counts too.
          EXPECT_EQ(byRow.Bytes(), byRule.Bytes()) << at;
          EXPECT_TRUE(byRow.GuardsIntact()) << at;
          EXPECT_TRUE(byRule.GuardsIntact()) << at;
        }
      }
    }
  }
}

TEST_F(EffectPassTest, ATopDownBitmapCyclesAsABottomUpOne) {
  for (const int bitCount : {4, 8, 24}) {
    for (const std::size_t cut : {std::size_t{0}, std::size_t{7}}) {  // rows at a time, and pixel by pixel
      // MakeBmpFile stores the lines of a negative height in reverse, so pixel (column, row) has
      // the same value in both files although their bytes are ordered differently. The frames must
      // then agree when read through PixelAt, each with its own layout.
      const effecttest::TestPicture up = Picture({9, 7, bitCount, cut});
      const effecttest::TestPicture down = Picture({9, -7, bitCount, cut});
      const PixelLayout upLayout = MakePixelLayout(up);
      const PixelLayout downLayout = MakePixelLayout(down);
      for (int effect = Twirl; effect <= DropOut; ++effect) {
        for (int frame = 2; frame <= 9; ++frame) {
          GuardedPixels upFrame(upLayout.PixelBytes);
          GuardedPixels downFrame(downLayout.PixelBytes);
          Reseed();
          ComputeWholeFrame(upLayout, up.ImageBits(), effect, frame, upFrame.Data());
          Reseed();
          ComputeWholeFrame(downLayout, down.ImageBits(), effect, frame, downFrame.Data());
          // A cut file misses other rows of the picture in each order; it
          // must only stay within its buffer.
          for (int row = 1; row <= 7 && cut == 0; ++row) {
            for (int column = 1; column <= 9; ++column) {
              EXPECT_EQ(PixelAt(downLayout, downFrame.Data(), column, row),
                        PixelAt(upLayout, upFrame.Data(), column, row))
                  << EffectName(effect) << " frame " << frame << " at " << column << "," << row;
            }
          }
          EXPECT_TRUE(downFrame.GuardsIntact());
        }
      }
    }
  }
}

TEST_F(EffectPassTest, SizesThatMakeNoSenseWriteNothingOutsideTheBuffer) {
  enum class Expect { Nothing, Something };
  struct Case {
    const char* Name;
    std::int32_t Width, Height;
    std::size_t Cut;
    std::int64_t PatchWidth, PatchHeight;  // header values written over the real ones; 0: none
    Expect Result;
  };
  // A negative width is written to the header while the file gets no pixels. A cut of 100000
  // exceeds the file, and MakeBmpFile limits it so that the two headers remain. The patched cases
  // keep the data of the small picture, so header and data disagree.
  const Case cases[] = {
      {"width 0", 0, 5, 0, 0, 0, Expect::Nothing},
      {"height 0", 5, 0, 0, 0, 0, Expect::Nothing},
      {"negative width", -5, 5, 0, 0, 0, Expect::Nothing},
      {"one pixel", 1, 1, 0, 0, 0, Expect::Something},
      {"one column", 1, 7, 0, 0, 0, Expect::Something},
      {"one row", 7, 1, 0, 0, 0, Expect::Something},
      {"top-down, one row", 3, -1, 0, 0, 0, Expect::Something},
      {"pixels cut short", 30, 20, 50, 0, 0, Expect::Something},
      {"nothing but headers", 30, 20, 100000, 0, 0, Expect::Nothing},
      {"beyond 16 bits", 70000, 4, 0, 0, 0, Expect::Something},
      {"over the pixel limit", 4, 1, 0, MAX_EFFECT_PIXELS + 1, 0, Expect::Nothing},
      {"widest header", 4, 1, 0, INT32_MAX, 0, Expect::Nothing},
      {"lowest height", 4, 4, 0, 0, INT32_MIN, Expect::Nothing},
      {"width beyond the data", 4, 4, 0, 4000, 0, Expect::Something},
  };
  for (const int bitCount : {4, 8, 24}) {
    for (const Case& c : cases) {
      // Setting the lowest bit makes every pixel value non-zero, while the background loaded below
      // is zero like the fresh buffer. A non-zero byte in a frame therefore shows that a source
      // pixel was copied.
      auto file = MakeBmpFile({c.Width, c.Height, bitCount, c.Cut},
                              [&](int column, int row) { return Pattern(bitCount, column, row) | 1; });
      // Offsets 4 and 8 of the information header are the width and the height.
      if (c.PatchWidth) effecttest::PatchHeader(file, 4, static_cast<std::uint32_t>(c.PatchWidth));
      if (c.PatchHeight) effecttest::PatchHeader(file, 8, static_cast<std::uint32_t>(c.PatchHeight));
      const effecttest::TestPicture image = effecttest::LoadPicture(file, 0, {0, 0, 0});
      const PixelLayout layout = MakePixelLayout(image);
      // Gathered over all effects and frames of a case, since a single frame may rightly be
      // background throughout.
      bool written = false;
      for (int effect = Twirl; effect <= DropOut; ++effect) {
        for (int frame : {2, 5, 6, 9}) {  // before and after the edges cross
          // The buffer is as large as the layout says, so the guards also catch a layout whose
          // offsets reach beyond its own size.
          GuardedPixels pixels(layout.PixelBytes);
          Reseed();
          ComputeWholeFrame(layout, image.ImageBits(), effect, frame, pixels.Data());
          const auto bytes = pixels.Bytes();
          written = written || std::any_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b != 0; });
          EXPECT_TRUE(pixels.GuardsIntact()) << c.Name << " " << bitCount << " bits, " << EffectName(effect)
                                             << " frame " << frame;
        }
      }
      EXPECT_EQ(written, c.Result == Expect::Something) << c.Name << " " << bitCount << " bits";
    }
  }
}

// Each pixel holds its own column, which needs 24 bits here: 70000 cut to 16 bits would read 4464.
// The white background is no column's number.
TEST_F(EffectPassTest, AWidthBeyondSixteenBitsIsComputedWhole) {
  const effecttest::TestPicture image = effecttest::LoadPicture(
      MakeBmpFile({70000, 4, 24}, [](int column, int) { return static_cast<std::uint32_t>(column); }), 0,
      {0xFF, 0xFF, 0xFF});
  const PixelLayout layout = MakePixelLayout(image);
  GuardedPixels pixels(layout.PixelBytes);
  ComputeWholeFrame(layout, image.ImageBits(), Wipe, 2, pixels.Data());  // k = 10000
  EXPECT_EQ(PixelAt(layout, pixels.Data(), 9999, 1), 0xFFFFFFu);
  EXPECT_EQ(PixelAt(layout, pixels.Data(), 10000, 1), 10000u);
  EXPECT_EQ(PixelAt(layout, pixels.Data(), 70000, 4), 70000u);
  // The same buffer is used again. Frame 9 mirrors the picture, so column 2 takes 70001 - 2 =
  // 69999, while column 1 would take 70001, outside the picture, and becomes background. Column 2
  // was background after the wipe, so its value must come from this frame.
  ComputeWholeFrame(layout, image.ImageBits(), Twirl, 9, pixels.Data());
  EXPECT_EQ(PixelAt(layout, pixels.Data(), 1, 2), 0xFFFFFFu);
  EXPECT_EQ(PixelAt(layout, pixels.Data(), 2, 2), 69999u);
}

}  // namespace
