// The effect cycles on the window side, one tick of timer 1 at a time as
// the saver window runs them: the frame table, the first-frame bitmap,
// a buffer that cannot be had, and the release of an interrupted
// preparation.
#include "show/EffectFrames.h"

#include "platform/gdi/Objects.h"
#include "platform/owl/TWindow.h"
#include "platform/user/WindowDC.h"
#include "render/FrameBuffers.h"
#include "render/Random.h"
#include "show/ShowSession.h"
#include "show/SlideShowStep.h"
#include "tests/support/ShowFixture.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using testsupport::ScreenWindow;

struct Effects {
  bool Twirl = false, Flip = false, Invert = false, FadeOut = false, Wipe = false, DropOut = false;
};

class EffectFramesTest : public testsupport::ShowFixture {
 protected:
  void SetUp() override {
    ShowFixture::SetUp();
    SetSeedSource([] { return 3u; });
    ASSERT_TRUE(window_.Create());
    baseline_ = GdiLiveObjectCount();
  }
  void TearDown() override {
    EndImageEntry(Window());
    EXPECT_EQ(GdiLiveObjectCount(), baseline_);
    SetSeedSource(nullptr);
    ShowFixture::TearDown();
  }
  void Start(const Effects& e, int w = 40, int h = 30) {
    testsupport::WriteBytes(Dir.File("i.bmp"), testsupport::MakeBmp8(w, h));
    TheShowSettings = ShowSettings{};
    TheShowSettings.ImagePath = Dir.File("i.bmp");
    TheShowSettings.Seconds = 5;
    TheShowSettings.Twirl = e.Twirl;
    TheShowSettings.Flip = e.Flip;
    TheShowSettings.Invert = e.Invert;
    TheShowSettings.FadeOut = e.FadeOut;
    TheShowSettings.Wipe = e.Wipe;
    TheShowSettings.DropOut = e.DropOut;
    TheImageList.Count = 2;
    StartImageEntry(Show, Window());
  }
  // One tick of timer 1 as the saver window handles it.
  void Tick() {
    if (Show.State.EffectToStart > 0) {
      StartEffect(Show, Window(), Show.State.EffectToStart);
    } else if (Show.State.ComputingEffect > 0) {
      ComputeEffectFrame(Show, Window());
    }
    StepShow(Show, Window());
  }
  HWND Window() const { return window_.HWindow; }
  HBITMAP At(int row, int frame) { return Show.Frames.At(row, frame); }
  int PresentBuffers() {
    int present = 0;
    for (int n = 1; n <= EFFECT_ROWS; ++n) present += Show.Buffers.Present(n);
    return present;
  }

 private:
  ScreenWindow window_;
  std::size_t baseline_ = 0;
};

TEST_F(EffectFramesTest, CyclesRunOutToFrameNineAndBackAndDisabledRowsHoldTheImage) {
  Start({.Twirl = true, .FadeOut = true});
  Tick();  // prepares the buffers
  EXPECT_TRUE(Show.Buffers.Present(Twirl));
  EXPECT_TRUE(Show.Buffers.Present(FadeOut));
  EXPECT_EQ(PresentBuffers(), 2);
  for (int frame = 2; frame <= 9; ++frame) {
    EXPECT_FALSE(Show.State.FramesReady);
    EXPECT_EQ(Show.State.NextFrame, frame);
    Tick();
  }
  ASSERT_TRUE(Show.State.FramesReady);
  EXPECT_EQ(Show.State.FrameCount, 16);
  EXPECT_EQ(PresentBuffers(), 0);
  const HBITMAP first = At(1, 1);
  const int order[17] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 8, 7, 6, 5, 4, 3, 2};
  for (int row : {Twirl, FadeOut}) {
    std::set<HBITMAP> computed;
    for (int frame = 1; frame <= 16; ++frame) {
      EXPECT_EQ(At(row, frame), At(row, order[frame])) << row << "," << frame;
      if (frame >= 2 && frame <= 9) computed.insert(At(row, frame));
    }
    EXPECT_EQ(At(row, 1), first);
    EXPECT_EQ(computed.size(), 8u);
    EXPECT_EQ(computed.count(first), 0u);
  }
  for (int row : {Flip, Invert, Wipe, DropOut}) {
    for (int frame = 1; frame <= 16; ++frame) EXPECT_EQ(At(row, frame), first) << row << "," << frame;
  }
  // The first enabled effect is shown first.
  for (int frame = 1; frame <= 16; ++frame) EXPECT_EQ(At(ACTIVE_ROW, frame), At(Twirl, frame));
}

TEST_F(EffectFramesTest, PreparingRenewsTheFirstFrameBitmapInEveryCellAndDeletesTheOldOne) {
  for (const bool effects : {true, false}) {
    Start({.Twirl = effects});
    const HBITMAP loaded = At(1, 1);
    Tick();
    const HBITMAP renewed = At(1, 1);
    EXPECT_NE(renewed, loaded);
    EXPECT_EQ(GetObjectType(loaded), 0u);
    for (int row = 1; row <= ACTIVE_ROW; ++row) EXPECT_EQ(At(row, 1), renewed) << row;
    // Without effects the last pass prepares once more, while the step
    // has the bitmap selected for drawing.
    for (int frame = 2; frame <= 9; ++frame) Tick();
    if (!effects) {
      EXPECT_NE(At(1, 1), renewed);
      EXPECT_EQ(GetObjectType(renewed), 0u);
      // The picture covers the cell's inside, drawn straight onto the
      // screen: the renewals leave the cell's inside to the renewed bitmap
      // (the same pixels) instead of copying the old one into it.
      EXPECT_EQ(Show.Objects.CellInsideFrame, At(1, 1));
      EXPECT_EQ(GdiBitmapBytes(Show.Objects.CellBitmap), 0u);
      for (int row = 1; row <= ACTIVE_ROW; ++row) {
        for (int frame = 1; frame <= 16; ++frame) EXPECT_EQ(At(row, frame), At(1, 1)) << row << "," << frame;
      }
    }
    EndImageEntry(Window());
  }
}

TEST_F(EffectFramesTest, ABufferThatCannotBeHadLeavesTheEntryWithoutEffects) {
  Start({.Twirl = true, .Flip = true, .Invert = true});
  // Room for one buffer and a half: the second allocation fails.
  Show.Buffers.ByteLimit = Show.Image.ImageBlock.size() * 3 / 2;
  Show.Run.ElapsedSeconds = 3;
  Tick();
  EXPECT_TRUE(Show.State.NoEffects);
  EXPECT_EQ(PresentBuffers(), 0);
  EXPECT_FALSE(EffectEnabled(Show.State, Twirl));
  EXPECT_EQ(Show.Run.ElapsedSeconds, 0);  // its seconds count from now, as for an entry without effects
  for (int frame = 2; frame <= 9; ++frame) {
    Tick();
    EXPECT_EQ(PresentBuffers(), 0);
  }
  EXPECT_EQ(Show.State.ComputingEffect, 0);
  EXPECT_FALSE(Show.State.FramesReady);
  for (int row = 1; row <= ACTIVE_ROW; ++row) {
    for (int frame = 1; frame <= 16; ++frame) EXPECT_EQ(At(row, frame), At(1, 1)) << row << "," << frame;
  }
}

TEST_F(EffectFramesTest, EndingTheEntryDuringPreparationFreesItsBuffersAndFrames) {
  Start({.Twirl = true, .Flip = true, .Invert = true, .FadeOut = true, .Wipe = true, .DropOut = true});
  for (int i = 0; i < 4; ++i) Tick();  // frames 2 to 4 are done
  EXPECT_EQ(Show.State.NextFrame, 5);
  EXPECT_EQ(PresentBuffers(), 6);
  EndImageEntry(Window());
  EXPECT_EQ(PresentBuffers(), 0);
  EXPECT_EQ(Show.Buffers.HeldBytes(), 0u);
  EXPECT_EQ(Show.State.ComputingEffect, 0);
  // TearDown checks that every GDI object of the entry is gone.
}

}  // namespace
