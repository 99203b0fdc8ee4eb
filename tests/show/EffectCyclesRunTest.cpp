// Whole saver runs with effects, headless on the virtual clock: which
// cycle is shown first, what the frame table holds, where the image is
// during and after preparation, and what an end during preparation
// leaves behind.
#include "saver/SlideShowWindow.h"

#include "platform/gdi/Objects.h"
#include "platform/owl/TApplication.h"
#include "platform/user/Input.h"
#include "render/EffectId.h"
#include "render/FrameBuffers.h"
#include "render/Random.h"
#include "saverfile/ParseEntry.h"
#include "startup/MainWindows.h"
#include "startup/ProgramEntry.h"
#include "tests/support/SaverRunFixture.h"

#include <gtest/gtest.h>

namespace {

constexpr std::uint32_t Screen(int r, int g, int b) {
  return (static_cast<std::uint32_t>(r) << 16) | (static_cast<std::uint32_t>(g) << 8) | static_cast<std::uint32_t>(b);
}

class EffectCyclesRunTest : public testsupport::SaverRunFixture {
 protected:
  void SetUp() override {
    SaverRunFixture::SetUp();
    SetSeedSource([] { return 12345u; });
  }
  void TearDown() override {
    SetSeedSource(nullptr);
    SaverRunFixture::TearDown();
  }
  // Starts a saver on entry options for a w x h picture; not yet looping.
  void StartSaverOn(const std::string& options, int w = 40, int h = 30) {
    testsupport::WriteBytes(Dir.File("one.bmp"), testsupport::MakeBmp8(w, h));
    AddEntry(Dir.File("one.bmp") + ",0,0,0,0,10" + options);
    ParseCurrentEntry();
    StartSaver();
  }
  // Runs the show until the cycles are complete; false when they never are.
  bool PumpUntilFramesReady() {
    PumpUntil(5000, {.Done = [this] { return Show.State.FramesReady; }});
    return Show.State.FramesReady;
  }
};

TEST_F(EffectCyclesRunTest, WithEveryEffectOnTheFirstCycleShownIsTwirl) {
  StartSaverOn(",,Flip,Twirl,Invert,FadeOut,Wipe,DropOut,Floating");
  ASSERT_TRUE(PumpUntilFramesReady());
  EXPECT_EQ(Show.Frames.Frames[ACTIVE_ROW], Show.Frames.Frames[1]);
  for (int row = 1; row <= EFFECT_ROWS; ++row) EXPECT_NE(Show.Frames.At(row, 2), Show.Frames.At(1, 1)) << row;
  EndSaver();
}

TEST_F(EffectCyclesRunTest, WithTwirlAndFadeOutTheOtherRowsHoldTheFirstFrameInEveryFrame) {
  StartSaverOn(",,Twirl,FadeOut,Floating");
  PumpUntil(60);  // the first tick: preparation
  EXPECT_EQ(Show.Buffers.HeldBytes(), 2 * Show.Image.ImageBlock.size());
  ASSERT_TRUE(PumpUntilFramesReady());
  for (int row : {2, 3, 5, 6}) {
    for (int frame = 1; frame <= 16; ++frame) {
      EXPECT_EQ(Show.Frames.At(row, frame), Show.Frames.At(1, 1)) << row << "," << frame;
    }
  }
  EndSaver();
}

TEST_F(EffectCyclesRunTest, TheImageHopsWhileItsFramesArePreparedAndIsCentredAfterFrameNine) {
  StartSaverOn(",,Twirl,Floating");
  const int centreX = 320 - 44 / 2;  // cell 44 x 34
  const int centreY = 240 - 34 / 2;
  PumpUntil(60);
  int away = 0;
  while (!Show.State.FramesReady && PlatformClock().Now() < 2000) {
    PumpUntil(PlatformClock().Now() + 5);
    if (Show.State.FramesReady || (Show.State.CellX == centreX && Show.State.CellY == centreY)) continue;
    ++away;
    // Frame 1 where the cell went: its top-left pixel is grey 29.
    EXPECT_EQ(ScreenPixel(Show.State.CellX + 2, Show.State.CellY + 2), Screen(29, 29, 29));
  }
  ASSERT_TRUE(Show.State.FramesReady);
  EXPECT_GT(away, 0);
  // Centred, then moved by the first step of 1 to the right.
  EXPECT_EQ(Show.State.CellX, centreX + 1);
  EXPECT_EQ(Show.State.CellY, centreY);
  // Frame 1 in the cell: the top row on the screen is the bitmap's last.
  for (int x : {0, 17, 39}) {
    for (int y : {0, 11, 29}) {
      const int grey = (x + (29 - y)) % 256;
      EXPECT_EQ(ScreenPixel(centreX + 3 + x, centreY + 2 + y), Screen(grey, grey, grey)) << x << "," << y;
    }
  }
  EXPECT_EQ(ScreenPixel(5, 5), Screen(0, 0, 0));
  // Then the frames change: in Twirl's frames 2 to 9 the image's left
  // column is background.
  bool turned = false;
  for (int step = 0; step < 200 && !turned; ++step) {
    PumpUntil(PlatformClock().Now() + 55);
    const int frame = Show.State.FrameCounter & 0xFF;
    if (frame >= 2 && frame <= 16) {
      turned = ScreenPixel(Show.State.CellX + 2, Show.State.CellY + 2) == Screen(0, 0, 0);
    }
  }
  EXPECT_TRUE(turned);
  EndSaver();
}

// A host's window resized while a frame is computed (the resize comes
// while the computation yields) starts the entry again: no step meets the
// new start's empty frame table, and its cycles are prepared afresh.
TEST_F(EffectCyclesRunTest, AResizeWhileAFrameIsComputedStartsTheCyclesAfresh) {
  TheStartupValues.HostMode = true;
  StartSaverOn(",,Twirl,Floating");
  InputEvent resize;
  resize.Type = InputEvent::Kind::DisplayChange;
  // Between the ticks of timer 1 that compute frames 2 to 4.
  for (std::uint64_t at : {130, 240, 350}) Fake->Add(at, resize);
  testing::internal::CaptureStderr();
  const bool ready = PumpUntilFramesReady();
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_EQ(errors, "");
  ASSERT_TRUE(ready);
  for (int frame = 2; frame <= 9; ++frame) {
    EXPECT_NE(Show.Frames.At(Twirl, frame), nullptr) << frame;
    EXPECT_NE(Show.Frames.At(Twirl, frame), Show.Frames.At(Twirl, 1)) << frame;
  }
  EXPECT_EQ(Show.State.CellWidth, 44);
  EXPECT_EQ(Show.State.CellHeight, 34);
  EndSaver();
}

TEST_F(EffectCyclesRunTest, AnEndDuringPreparationFreesTheBuffersAndEveryObject) {
  testsupport::WriteBytes(Dir.File("one.bmp"), testsupport::MakeBmp8(64, 48));
  AddEntry(Dir.File("one.bmp") + ",0,0,0,0,10,,Flip,Twirl,Invert,FadeOut,Wipe,DropOut");
  const std::size_t objects = GdiLiveObjectCount();
  const std::size_t dcs = GdiLiveDCCount();
  InputEvent key;
  key.VirtualKey = 'Q';
  Fake->Add(200, key);
  EXPECT_EQ(RunPasses(), 0);
  EXPECT_FALSE(Show.State.FramesReady);
  EXPECT_GT(Show.State.NextFrame, 2);
  EXPECT_LE(Show.State.NextFrame, 9);
  EXPECT_EQ(Show.Buffers.HeldBytes(), 0u);
  EXPECT_EQ(GdiLiveObjectCount(), objects);
  EXPECT_EQ(GdiLiveDCCount(), dcs);
}

}  // namespace
