// The step's placing and movement rules, driven step by step.
#include "show/SlideShowStep.h"

#include "platform/backend/Framebuffer.h"
#include "platform/gdi/Blit.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Objects.h"
#include "platform/owl/TWindow.h"
#include "platform/user/WindowDC.h"
#include "show/EffectFrames.h"
#include "render/Random.h"
#include "show/ShowSession.h"
#include "tests/support/ShowFixture.h"

#include <gtest/gtest.h>

namespace {

using testsupport::ScreenWindow;

class SlideShowStepTest : public testsupport::ShowFixture {
 protected:
  void SetUp() override {
    ShowFixture::SetUp();
    SetSeedSource([] { return 7u; });
    ASSERT_TRUE(window_.Create());
  }
  void TearDown() override {
    EndImageEntry(Window());
    SetSeedSource(nullptr);
    ShowFixture::TearDown();
  }
  // Starts an entry without effects for a bitmap of w x h and takes the first step.
  void Start(int w, int h, const std::string& options = "Floating") {
    testsupport::WriteBytes(Dir.File("i.bmp"), testsupport::MakeBmp8(w, h));
    TheShowSettings = ShowSettings{};
    TheShowSettings.ImagePath = Dir.File("i.bmp");
    TheShowSettings.Flip = TheShowSettings.Twirl = TheShowSettings.Invert = false;
    TheShowSettings.LeftRight = options == "Left-Right";
    TheShowSettings.Centered = options == "Centered";
    StartImageEntry(Show, Window());
    StartEffect(Show, Window(), Show.State.EffectToStart);
    StepShow(Show, Window());
  }
  HWND Window() const { return window_.HWindow; }

 private:
  ScreenWindow window_;
};

TEST_F(SlideShowStepTest, TheFirstStepCentresTheCell) {
  Start(101, 51);
  EXPECT_EQ(Show.State.CellWidth, 105);
  EXPECT_EQ(Show.State.CellHeight, 55);
  EXPECT_EQ(Show.State.CellX, 320 - 52);
  EXPECT_EQ(Show.State.CellY, 240 - 27);
}

TEST_F(SlideShowStepTest, TheCellGetsTheFrameDrawnStraightOnTheScreenWhenItsOwnInsideIsNeeded) {
  Start(20, 10, "Centered");
  const EntryObjects& objects = Show.Objects;
  const HBITMAP picture = Show.Frames.At(ACTIVE_ROW, 1);
  ASSERT_EQ(objects.CellInsideFrame, picture) << "the step drew the picture onto the screen only";
  ASSERT_TRUE(objects.CellBorderOwed) << "and the border, from the background";
  // What the screen shows of the cell, border and inside.
  const int x0 = Show.State.CellX;
  const int y0 = Show.State.CellY;
  std::vector<std::uint32_t> shown;
  for (int y = 0; y < Show.State.CellHeight; ++y) {
    for (int x = 0; x < Show.State.CellWidth; ++x) shown.push_back(ScreenPixel(x0 + x, y0 + y));
  }

  FillCellInside(Show, objects.BackgroundBitmap);
  EXPECT_EQ(objects.CellInsideFrame, picture) << "another bitmap going leaves it";
  EXPECT_FALSE(objects.CellBorderOwed) << "the background going fills the border in";
  FillCellInside(Show, picture);
  EXPECT_EQ(objects.CellInsideFrame, nullptr);
  // The cell, copied onto a cleared screen, shows what the step showed.
  ClearScreen(Show);
  SelectObject(objects.CellDC, objects.CellBitmap);
  BitBlt(objects.WindowDC, x0, y0, Show.State.CellWidth, Show.State.CellHeight, objects.CellDC, 0, 0, SRCCOPY);
  std::vector<std::uint32_t> cell;
  for (int y = 0; y < Show.State.CellHeight; ++y) {
    for (int x = 0; x < Show.State.CellWidth; ++x) cell.push_back(ScreenPixel(x0 + x, y0 + y));
  }
  EXPECT_EQ(cell, shown);
}

// A picture that stands still is not drawn again at every step (a photo
// the size of the screen would cost a whole screen's upload each time);
// whatever may have changed the screen under it, or a move, draws it.
TEST_F(SlideShowStepTest, AStillPictureIsDrawnOnlyWhenTheScreenMayNotShowItAlready) {
  Start(20, 10, "Centered");
  Framebuffer& screen = ScreenFramebuffer();
  const int x0 = Show.State.CellX;
  const int y0 = Show.State.CellY;
  const std::uint32_t inside = ScreenPixel(x0 + 2, y0 + 2);
  const std::uint32_t background = ScreenPixel(0, 0);
  ASSERT_NE(inside, background);
  const auto drawnByAStep = [&] {
    screen.TakeDirty();
    StepShow(Show, Window());
    return screen.HasDirty();
  };
  EXPECT_FALSE(drawnByAStep()) << "standing still";
  EXPECT_FALSE(drawnByAStep()) << "still standing";

  ClearScreen(Show);
  ASSERT_EQ(ScreenPixel(x0 + 2, y0 + 2), background);
  EXPECT_TRUE(drawnByAStep()) << "after the screen was cleared";
  EXPECT_EQ(ScreenPixel(x0 + 2, y0 + 2), inside);

  FillCellInside(Show, Show.Frames.At(ACTIVE_ROW, 1));
  EXPECT_TRUE(drawnByAStep()) << "after its bitmap was let go";

  TheShowSettings.Centered = false;
  Show.State.StepX = 1;
  EXPECT_TRUE(drawnByAStep()) << "moving";
  EXPECT_EQ(ScreenPixel(x0 + 3, y0 + 2), inside);
  EXPECT_EQ(ScreenPixel(x0 + 1, y0 + 2), background) << "the border wiped the trail";
}

TEST_F(SlideShowStepTest, CellsBounceOffTheEdges) {
  struct Case {
    std::int16_t X, Y, StepX, StepY;
    std::int16_t ExpectX, ExpectY, ExpectStepX, ExpectStepY;
  };
  // A 20 x 10 image makes a 24 x 14 cell; the screen is 640 x 480.
  const Case cases[] = {
      {1, 100, -2, 0, 0, 100, 2, 0},       // left edge
      {100, 1, 0, -2, 100, 0, 0, 2},       // top edge
      {615, 100, 2, 0, 616, 100, -2, 0},   // right edge
      {100, 465, 1, 2, 101, 466, 1, -2},   // bottom edge
      {300, 200, 1, -1, 301, 199, 1, -1},  // open screen
  };
  for (const Case& c : cases) {
    Start(20, 10);
    ShowState& show = Show.State;
    show.CellX = c.X;
    show.CellY = c.Y;
    show.StepX = c.StepX;
    show.StepY = c.StepY;
    StepShow(Show, Window());
    EXPECT_EQ(show.CellX, c.ExpectX) << c.X << "," << c.Y;
    EXPECT_EQ(show.CellY, c.ExpectY) << c.X << "," << c.Y;
    EXPECT_EQ(show.StepX, c.ExpectStepX) << c.X << "," << c.Y;
    EXPECT_EQ(show.StepY, c.ExpectStepY) << c.X << "," << c.Y;
    EndImageEntry(Window());
  }
}

TEST_F(SlideShowStepTest, LeftRightDropsARowAtTheRightEdgeAndStartsAgainAtTheTop) {
  Start(100, 200, "Left-Right");
  ShowState& show = Show.State;
  show.StepX = 2;
  show.StepY = 0;
  show.CellX = 640 - 104 - 1;
  show.CellY = 10;
  StepShow(Show, Window());
  EXPECT_EQ(show.CellX, 0);
  EXPECT_EQ(show.CellY, 10 + 204);
  EXPECT_EQ(show.StepX, 2);
  show.CellX = 640 - 104 - 1;  // the next row would end below the bottom
  StepShow(Show, Window());
  EXPECT_EQ(show.CellX, 0);
  EXPECT_EQ(show.CellY, 0);
}

// A picture that fits the screen with less than a pixel to spare (a photo
// fitted to it) keeps its place on that axis: its edge stays on the screen,
// and left to right does not start a new line (and clear) at every step.
TEST_F(SlideShowStepTest, ACellWithNoRoomToMoveStaysCentredOnThatAxis) {
  const struct {
    int W, H;
    const char* Options;
    std::int16_t StepX, StepY, ExpectX, ExpectY;
  } cases[] = {
      {640, 100, "Left-Right", 2, 0, -2, 10},
      {639, 100, "Floating", -2, 0, -1, 10},
      {100, 480, "Floating", 0, 2, 10, -2},
      {100, 479, "Floating", 0, -2, 10, -1},
  };
  for (const auto& c : cases) {
    Start(c.W, c.H, c.Options);
    ShowState& show = Show.State;
    for (int step = 0; step < 3; ++step) {
      show.CellX = 10;
      show.CellY = 10;
      show.StepX = c.StepX;
      show.StepY = c.StepY;
      StepShow(Show, Window());
      EXPECT_EQ(show.CellX, c.ExpectX) << c.W << " x " << c.H << " " << c.Options;
      EXPECT_EQ(show.CellY, c.ExpectY) << c.W << " x " << c.H << " " << c.Options;
    }
    EndImageEntry(Window());
  }
}

TEST_F(SlideShowStepTest, AnImageLargerThanTheScreenEndsEachStepOnItsRightAndBottomEdges) {
  Start(641, 477);  // within the pixel limit, one pixel larger than the screen each way
  for (int i = 0; i < 3; ++i) {
    StepShow(Show, Window());
    EXPECT_EQ(Show.State.CellX, 640 - 645);
    EXPECT_EQ(Show.State.CellY, 480 - 481);
  }
}

// Each session keeps its own entry: a second show started and ended on
// another window leaves the first one's cell, objects and frames alone.
TEST_F(SlideShowStepTest, TwoSessionsKeepTheirOwnEntries) {
  Start(20, 10, "Centered");
  ScreenWindow otherWindow;
  ASSERT_TRUE(otherWindow.Create());
  testsupport::WriteBytes(Dir.File("j.bmp"), testsupport::MakeBmp8(30, 20));
  TheShowSettings.ImagePath = Dir.File("j.bmp");
  ShowSession other;
  StartImageEntry(other, otherWindow.HWindow);
  StartEffect(other, otherWindow.HWindow, other.State.EffectToStart);
  StepShow(other, otherWindow.HWindow);
  EXPECT_EQ(other.State.CellWidth, 34);
  EndShownEntry(other, otherWindow.HWindow, false);

  EXPECT_NE(Show.Objects.CellDC, nullptr);
  EXPECT_NE(Show.Frames.At(ACTIVE_ROW, 1), nullptr);
  StepShow(Show, Window());
  EXPECT_EQ(Show.State.CellWidth, 24);
  EXPECT_EQ(Show.State.CellX, 320 - 12);
}

}  // namespace
