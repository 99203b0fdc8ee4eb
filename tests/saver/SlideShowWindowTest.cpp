// Whole saver runs in the test: the real start-up passes with the saver
// window, on the virtual clock, with input from the fake backend.
#include "saver/SlideShowWindow.h"

#include "platform/gdi/Objects.h"
#include "platform/kernel/Profile.h"
#include "platform/owl/TApplication.h"
#include "platform/user/Input.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/WindowPlacement.h"
#include "session/PasswordState.h"
#include "session/Session.h"
#include "show/ShowMessages.h"
#include "startup/MainWindows.h"
#include "startup/ProgramEntry.h"
#include "saverfile/ParseEntry.h"
#include "tests/support/SaverRunFixture.h"

#include <gtest/gtest.h>

namespace {

constexpr std::uint32_t Screen(int r, int g, int b) {
  return (static_cast<std::uint32_t>(r) << 16) | (static_cast<std::uint32_t>(g) << 8) | static_cast<std::uint32_t>(b);
}

class SlideShowWindowTest : public testsupport::SaverRunFixture {
 protected:
  std::string Bmp(const std::string& name, int w, int h) {
    testsupport::WriteBytes(Dir.File(name), testsupport::MakeBmp8(w, h));
    return Dir.File(name);
  }
};

TEST_F(SlideShowWindowTest, TheMakerAsSaverCentresItsBuiltInPictureOnGreyAtTheFirstStep) {
  // A stand-in for the program file: an image of 1000 bytes, then the picture.
  std::vector<std::uint8_t> program(1000, 0);
  const auto picture = testsupport::MakeBmp8(40, 20);
  program.insert(program.end(), picture.begin(), picture.end());
  testsupport::WriteBytes(Dir.File("glimmer"), program);
  TheStartupValues.ProgramPath = Dir.File("glimmer");
  TheStartupValues.ProgramImageSize = 1000;
  TheShowSettings.UseBuiltInImage = true;

  StartSaver();
  PumpUntil(56);  // the first tick of timer 1
  EXPECT_EQ(ScreenPixel(0, 0), Screen(192, 192, 192));
  EXPECT_EQ(ScreenPixel(639, 479), Screen(192, 192, 192));
  // Cell 44 x 24 centred: the image's top-left pixel is at (300, 230), and
  // the top row on the screen is the last row of the bottom-up bitmap.
  for (int x : {0, 13, 39}) {
    for (int y : {0, 7, 19}) {
      const int grey = (x + (19 - y)) % 256;
      EXPECT_EQ(ScreenPixel(300 + x, 230 + y), Screen(grey, grey, grey)) << x << "," << y;
    }
  }
  EXPECT_EQ(ScreenPixel(299, 230), Screen(192, 192, 192));  // the cell's margin
  EndSaver();
}

TEST_F(SlideShowWindowTest, EachEntryStaysItsSecondsOnItsOwnBackground) {
  AddEntry(Bmp("one.bmp", 30, 30) + ",255,0,0,1,10,,Floating");
  AddEntry(Bmp("two.bmp", 30, 30) + ",255,255,255,1,10,,Floating");
  TheImageList.Current = 1;
  ParseCurrentEntry();
  StartSaver();
  PumpUntil(1000);
  // The grey ramp palette has no pure red: the nearest entry is grey 85.
  const std::uint32_t first = ScreenPixel(0, 0);
  PumpUntil(3000);
  const std::uint32_t second = ScreenPixel(0, 0);
  EXPECT_NE(first, second);
  EXPECT_EQ(TheShowSettings.ImagePath, Dir.File("two.bmp"));
  PumpUntil(5500);
  EXPECT_EQ(TheShowSettings.ImagePath, Dir.File("one.bmp"));  // the list starts again
  EXPECT_EQ(ScreenPixel(0, 0), first);
  EndSaver();
}

TEST_F(SlideShowWindowTest, AMissingImageShowsWhereItWasLookedForAndStays) {
  AddEntry(Dir.File("gone.bmp") + ",0,0,0,1,10,,Floating");
  AddEntry(Bmp("two.bmp", 10, 10) + ",0,0,0,1,10,,Floating");
  ParseCurrentEntry();
  StartSaver();
  PumpUntil(5000);
  EXPECT_EQ(TheShowSettings.ImagePath, Dir.File("gone.bmp"));
  const auto lines = ShowMessageLines(Show.Image);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].Y, 10);
  EXPECT_EQ(lines[0].Text, " Can not find: " + Dir.File("gone.bmp") + "!");
  // The text is drawn black on white from y = 10 on, the rest is background.
  int dark = 0;
  for (int x = 0; x < 200; ++x) {
    for (int y = 10; y < 30; ++y) dark += ScreenPixel(x, y) == Screen(0, 0, 0);
  }
  EXPECT_GT(dark, 50);
  EXPECT_EQ(ScreenPixel(320, 300), Screen(0, 0, 0));
  EXPECT_EQ(ScreenPixel(600, 5), Screen(0, 0, 0));
  EndSaver();
}

TEST_F(SlideShowWindowTest, AKeyEndsTheRunAndEveryObjectOfTheEntryIsReleasedOnce) {
  AddEntry(Bmp("one.bmp", 30, 20) + ",0,128,0,0,10,,Floating");
  const std::size_t objects = GdiLiveObjectCount();
  const std::size_t dcs = GdiLiveDCCount();
  InputEvent key;
  key.VirtualKey = 'Q';
  Fake->Add(2000, key);
  TheSession.RunMode = RUN_SAVER;
  EXPECT_EQ(RunPasses(), 0);
  EXPECT_GE(PlatformClock().Now(), 2000u);
  EXPECT_EQ(GdiLiveObjectCount(), objects);
  EXPECT_EQ(GdiLiveDCCount(), dcs);
  EXPECT_EQ(CountTopLevelWindows(), 0);
}

TEST_F(SlideShowWindowTest, AMoveToTheStartPointEndsNothingAndTheSecondRealMoveEnds) {
  AddEntry(Bmp("one.bmp", 30, 20) + ",0,0,0,0,10,,Floating");
  SetCursorPos(200, 100);
  const auto move = testsupport::MouseMove;
  Fake->Add(1000, move(200, 100));
  Fake->Add(2000, move(210, 100));  // swallowed
  Fake->Add(3000, move(200, 100));
  Fake->Add(4000, move(220, 120));  // ends the run
  EXPECT_EQ(RunPasses(), 0);
  EXPECT_GE(PlatformClock().Now(), 4000u);
  EXPECT_LT(PlatformClock().Now(), 4200u);
}

TEST_F(SlideShowWindowTest, AProtectedSaverRefusesOtherWaysOfClosing) {
  AddEntry(Bmp("one.bmp", 30, 20) + ",0,0,0,0,10,,Floating");
  ThePasswordState.SaverPassword = "SECRET";
  HWND window = StartSaver();
  PumpUntil(200);
  SendMessage(window, WM_CLOSE, 0, 0);
  SendMessage(window, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_TRUE(IsWindow(window));
  TheSaverState.CloseApproved = true;
  SendMessage(window, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(window));
  EndSaver();
}

TEST_F(SlideShowWindowTest, LosingTheUsersAttentionClearsTheScreen) {
  AddEntry(Bmp("one.bmp", 40, 40) + ",255,255,255,0,10,,Floating");
  ParseCurrentEntry();
  StartSaver();
  PumpUntil(200);
  const std::uint32_t image = ScreenPixel(320, 240);
  ASSERT_NE(image, Screen(255, 255, 255));
  // A mark on the background that only a clearing of the screen removes.
  ScreenFramebuffer().Row(5)[5] = Screen(1, 2, 3);
  PumpUntil(290);
  ASSERT_EQ(ScreenPixel(5, 5), Screen(1, 2, 3));
  InputEvent away;
  away.Type = InputEvent::Kind::Activation;
  away.Command = 0;
  Fake->Add(300, away);
  PumpUntil(500);
  EXPECT_EQ(ScreenPixel(5, 5), Screen(255, 255, 255));
  EXPECT_NE(ScreenPixel(320, 240), Screen(255, 255, 255));  // the next step drew the image again
  EndSaver();
}

TEST_F(SlideShowWindowTest, APaintAfterTheEndRequestDrawsNothing) {
  AddEntry(Bmp("one.bmp", 30, 20) + ",0,0,255,0,10,,Floating");
  HWND window = StartSaver();
  PumpUntil(200);
  // Paint a marker, then ask for a repaint after the end was decided.
  ScreenFramebuffer().Row(5)[5] = Screen(1, 2, 3);
  Show.Run.ShowEnding = true;
  InvalidateRect(window, nullptr, FALSE);
  UpdateWindow(window);
  EXPECT_EQ(ScreenPixel(5, 5), Screen(1, 2, 3));
  Show.Run.ShowEnding = false;
  InvalidateRect(window, nullptr, FALSE);
  UpdateWindow(window);
  EXPECT_NE(ScreenPixel(5, 5), Screen(1, 2, 3));
  EndSaver();
}

}  // namespace
