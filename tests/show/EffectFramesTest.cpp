// The effect cycles on the window side, one tick of timer 1 at a time as
// the saver window runs them: the frame table, the first-frame bitmap,
// a buffer that cannot be had, and the release of an interrupted
// preparation.
#include "show/EffectFrames.h"

#include "platform/backend/Framebuffer.h"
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
      // The last renewal comes before the cell is first written: it holds
      // the bitmap the show goes on with.
      EXPECT_EQ(Show.Objects.CellWrittenFrame, At(1, 1));
      for (int row = 1; row <= ACTIVE_ROW; ++row) {
        for (int frame = 1; frame <= 16; ++frame) EXPECT_EQ(At(row, frame), At(1, 1)) << row << "," << frame;
      }
    }
    EndImageEntry(Window());
  }
}

// Without effects the cell keeps the border of its first drawing and the
// first frame, so it is drawn whole at every step; a display that holds
// pictures is given the cell once and copies it at every step, through
// the renewals of the first frame, and shows the picture in its border.
TEST_F(EffectFramesTest, ACellWithoutEffectsIsOnePictureTheDisplayHolds) {
  Framebuffer& screen = ScreenFramebuffer();
  screen.HoldPictures(true);
  Start({}, 40, 30);
  std::shared_ptr<const SharedPicture> held;
  int heldFrom = 0;
  std::set<int> places;
  for (int tick = 1; tick <= 24; ++tick) {
    Tick();
    const ShowState& show = Show.State;
    const RECT cell{show.CellX, show.CellY, show.CellX + show.CellWidth, show.CellY + show.CellHeight};
    const Framebuffer::OwedArea* owed = nullptr;
    for (const Framebuffer::OwedArea& area : screen.Owed()) {
      if (area.Area.left == cell.left && area.Area.top == cell.top && area.Area.right == cell.right &&
          area.Area.bottom == cell.bottom) {
        owed = &area;
      }
    }
    if (held == nullptr) {
      if (owed == nullptr) continue;
      held = owed->Picture;
      heldFrom = tick;
    }
    ASSERT_NE(owed, nullptr) << tick;
    EXPECT_EQ(owed->Picture, held) << tick;
    places.insert(cell.left);
    // The screen shows the picture inside the border of the background.
    const std::vector<std::uint32_t> pixels = screen.Pixels();
    const auto at = [&](int x, int y) { return pixels[static_cast<std::size_t>(y) * screen.Width() + x]; };
    const std::uint32_t background = at(0, 0);
    EXPECT_EQ(at(cell.left + 1, cell.top + 1), background) << tick;
    EXPECT_EQ(at(cell.left - 1, cell.top + 3), background) << tick;
    EXPECT_EQ(at(cell.left + 2, cell.top + 2), held->Row(2)[2]) << tick;
    EXPECT_NE(held->Row(2)[2], background);
  }
  // Held once the cell moves (the renewal of the first frame at the end
  // of the preparation included), and kept while it moves.
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(held->Width, 44);
  EXPECT_EQ(held->Height, 34);
  EXPECT_LE(heldFrom, 14);
  EXPECT_GE(places.size(), 8u);
  screen.HoldPictures(false);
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
