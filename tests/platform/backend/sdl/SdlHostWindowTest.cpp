// The SDL backend drawing into a host's window, as XScreenSaver gives one:
// an X window of the test's own on a real X server of 800x600 (the test
// runs under tests/support/OnXServer.sh; elsewhere it is skipped).
#include "platform/backend/sdl/SdlBackend.h"

#include "platform/kernel/Clock.h"
#include "tests/platform/backend/DescribeInput.h"
#include "tests/platform/backend/TestPictures.h"
#include "tests/support/TestSupport.h"

#include <SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <cstdlib>
#include <string>
#include <vector>

// Xlib's headers define words such as None and Bool as macros: they come last.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using testsupport::Describe;

class SdlHostWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver == nullptr || std::string(driver) != "x11") GTEST_SKIP() << "needs an X server (SDL_VIDEODRIVER=x11)";
    display_ = XOpenDisplay(nullptr);
    ASSERT_NE(display_, nullptr);
    SetClock(MakeRealClock());
  }
  void TearDown() override {
    Made.reset();
    if (window_ != 0 && display_ != nullptr) XDestroyWindow(display_, window_);
    if (display_ != nullptr) XCloseDisplay(display_);
    SetClock(nullptr);
  }

  void CreateWindow(int width, int height) {
    const int screen = DefaultScreen(display_);
    window_ = XCreateSimpleWindow(display_, RootWindow(display_, screen), 0, 0, static_cast<unsigned>(width),
                                  static_cast<unsigned>(height), 0, 0, WhitePixel(display_, screen));
    XMapWindow(display_, window_);
    XSync(display_, False);
  }

  Backend& MakeHost(std::optional<std::uint32_t> id) {
    SdlBackendOptions options;
    options.SaverRun = true;
    options.Host = HostWindow{id};
    std::string error;
    Made = MakeSdlBackend(std::move(options), &error);
    if (!Made) ADD_FAILURE() << error;
    return *Made;
  }

  // Pumps and waits until done() holds or two seconds pass.
  template <class Done>
  std::vector<std::string> PumpUntil(Done done) {
    std::vector<std::string> seen;
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!done() && std::chrono::steady_clock::now() < limit) {
      std::vector<InputEvent> events;
      Made->PumpInput(events);
      for (const std::string& e : Describe(events)) seen.push_back(e);
      if (done()) break;
      Made->Wait(PlatformClock().Now() + 20);
    }
    return seen;
  }

  // The colour of the window's pixel, as the X server has it.
  unsigned long WindowPixel(int x, int y) {
    XImage* image = XGetImage(display_, window_, x, y, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr) return 0xFFFFFFFF;
    const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
    XDestroyImage(image);
    return pixel;
  }

  // Fills the whole emulated screen with colour and lets it be presented.
  void Fill(std::uint32_t colour) {
    Framebuffer& screen = Made->Screen();
    for (int y = 0; y < screen.Height(); ++y) {
      std::fill(screen.Row(y), screen.Row(y) + screen.Width(), colour);
    }
    screen.MarkDirty(RECT{0, 0, screen.Width(), screen.Height()});
    PumpUntil([&] { return !screen.HasDirty(); });
    XSync(display_, False);
  }

  Display* display_ = nullptr;
  Window window_ = 0;
  std::unique_ptr<Backend> Made;
};

TEST_F(SdlHostWindowTest, TheShowTakesTheWindowsSizeAndFollowsIt) {
  CreateWindow(700, 500);
  MakeHost(static_cast<std::uint32_t>(window_));
  ASSERT_TRUE(Made);
  EXPECT_EQ(Made->Screen().Width(), 700);
  EXPECT_EQ(Made->Screen().Height(), 500);
  Fill(0x2040C0);
  EXPECT_EQ(WindowPixel(0, 0), 0x2040C0u);
  EXPECT_EQ(WindowPixel(699, 499), 0x2040C0u);

  XResizeWindow(display_, window_, 760, 560);
  XSync(display_, False);
  const std::vector<std::string> seen = PumpUntil([&] { return Made->Screen().Width() == 760; });
  EXPECT_EQ(Made->Screen().Width(), 760);
  EXPECT_EQ(Made->Screen().Height(), 560);
  EXPECT_THAT(seen, ::testing::Contains("display change"));
  Fill(0xC02040);
  EXPECT_EQ(WindowPixel(759, 559), 0xC02040u) << "the new size is drawn to its corner";

  // The host destroys the window: the backend asks the program to end.
  EXPECT_FALSE(Made->StopRequested());
  XDestroyWindow(display_, window_);
  window_ = 0;
  XSync(display_, False);
  PumpUntil([&] { return Made->StopRequested(); });
  EXPECT_TRUE(Made->StopRequested());
}

TEST_F(SdlHostWindowTest, APreviewShowsTheScreenSizedShowScaledIntoIt) {
  CreateWindow(320, 200);
  MakeHost(static_cast<std::uint32_t>(window_));
  ASSERT_TRUE(Made);
  EXPECT_EQ(Made->Screen().Width(), DisplayWidth(display_, DefaultScreen(display_)));
  EXPECT_EQ(Made->Screen().Height(), DisplayHeight(display_, DefaultScreen(display_)));
  Fill(0x30A050);
  // 800x600 into 320x200 keeps its shape: the middle shows it.
  EXPECT_EQ(WindowPixel(160, 100), 0x30A050u);

  // Grown past 640x480 it takes the window's size.
  XResizeWindow(display_, window_, 660, 490);
  XSync(display_, False);
  PumpUntil([&] { return Made->Screen().Width() == 660; });
  EXPECT_EQ(Made->Screen().Width(), 660);
  EXPECT_EQ(Made->Screen().Height(), 490);
}

// The pixel (x, y) of the test's pictures.
std::uint32_t PictureColour(int x, int y) {
  return (static_cast<std::uint32_t>(x & 0xFF) << 16) | (static_cast<std::uint32_t>(y & 0xFF) << 8) | 0x40;
}
std::shared_ptr<const SharedPicture> Picture(std::uint64_t serial, int w, int h) {
  return testsupport::MakePicture(serial, w, h, PictureColour);
}

TEST_F(SdlHostWindowTest, APictureTheScreenOwesIsCopiedIntoTheWindowByTheServer) {
  CreateWindow(700, 500);
  MakeHost(static_cast<std::uint32_t>(window_));
  ASSERT_TRUE(Made);
  Fill(0x102030);
  Framebuffer& screen = Made->Screen();
  ASSERT_TRUE(screen.HoldsPictures()) << "a window of depth 24 on X";
  const auto shows = [&](int x, int y, unsigned long colour) {
    return [=] {
      XSync(display_, False);
      return WindowPixel(x, y) == colour;
    };
  };
  ASSERT_TRUE(screen.Owe(RECT{50, 40, 150, 110}, Picture(1, 120, 80), POINT{10, 5}));
  PumpUntil(shows(50, 40, PictureColour(10, 5)));
  EXPECT_EQ(WindowPixel(50, 40), PictureColour(10, 5));
  EXPECT_EQ(WindowPixel(149, 109), PictureColour(109, 74));
  EXPECT_EQ(WindowPixel(49, 40), 0x102030u);
  EXPECT_EQ(WindowPixel(150, 109), 0x102030u);
  EXPECT_EQ(screen.Row(40)[50], 0x102030u) << "copied by the server, not into the program's memory";

  // Drawn over in part: that part settled first, and the drawing shows.
  screen.Settle(RECT{50, 40, 150, 42});
  for (int y = 40; y < 42; ++y) std::fill(screen.Row(y) + 50, screen.Row(y) + 150, 0xFFFFFFu);
  screen.MarkDirty(RECT{50, 40, 150, 42});
  PumpUntil(shows(60, 41, 0xFFFFFF));
  EXPECT_EQ(WindowPixel(60, 41), 0xFFFFFFu);
  EXPECT_EQ(WindowPixel(60, 42), PictureColour(20, 7));

  // A picture wider than an X pixmap can be: shown from memory, and no
  // picture is held from then on.
  ASSERT_TRUE(screen.Owe(RECT{0, 300, 700, 301}, Picture(2, 40000, 1), POINT{100, 0}));
  PumpUntil(shows(0, 300, PictureColour(100, 0)));
  EXPECT_FALSE(screen.HoldsPictures());
  EXPECT_EQ(WindowPixel(0, 300), PictureColour(100, 0));
  EXPECT_EQ(WindowPixel(699, 300), PictureColour(799, 0));
  EXPECT_EQ(WindowPixel(60, 42), PictureColour(20, 7));
  EXPECT_EQ(screen.Row(42)[60], PictureColour(20, 7));
}

TEST_F(SdlHostWindowTest, TheHostsSaverStaysAllowedAndItsPointerAlone) {
  CreateWindow(640, 480);
  MakeHost(static_cast<std::uint32_t>(window_));
  ASSERT_TRUE(Made);
  EXPECT_EQ(SDL_IsScreenSaverEnabled(), SDL_TRUE);
  const int cursor = SDL_ShowCursor(SDL_QUERY);
  Made->SetPointerVisible(cursor != SDL_ENABLE);
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), cursor);
}

TEST_F(SdlHostWindowTest, TheRootWindowWhenNoWindowIsNamed) {
  MakeHost(std::nullopt);
  ASSERT_TRUE(Made);
  EXPECT_EQ(Made->Screen().Width(), DisplayWidth(display_, DefaultScreen(display_)));
}

TEST_F(SdlHostWindowTest, AWindowThatIsNotThereIsAOneLineError) {
  // Gone before the program looks, or after it found the window and
  // before SDL takes it.
  for (bool goesAfterTheCheck : {false, true}) {
    CreateWindow(100, 100);
    const auto id = static_cast<std::uint32_t>(window_);
    const auto destroy = [this] {
      XDestroyWindow(display_, window_);
      window_ = 0;
      XSync(display_, False);
    };
    if (!goesAfterTheCheck) destroy();
    SdlBackendOptions options;
    options.SaverRun = true;
    options.Host = HostWindow{id};
    if (goesAfterTheCheck) options.HostWindowFound = destroy;
    std::string error;
    EXPECT_EQ(MakeSdlBackend(std::move(options), &error), nullptr) << goesAfterTheCheck;
    EXPECT_THAT(error, ::testing::HasSubstr("is not a window of the X display")) << goesAfterTheCheck;
    EXPECT_EQ(error.find('\n'), std::string::npos) << goesAfterTheCheck;
  }
}

}  // namespace
