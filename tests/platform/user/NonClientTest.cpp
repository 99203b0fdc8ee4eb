// Frames, borders and captions: where the client area lies, how they look
// when active and inactive, and closing from the keyboard and the
// system-menu box.
#include "platform/backend/Framebuffer.h"
#include "platform/user/MessagePump.h"
#include "platform/user/Dialog.h"
#include "platform/user/Input.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/SystemColors.h"
#include "tests/platform/user/DialogFixture.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Shared by every "Framed" window, so it holds a running total within a test: a second closing is
// expected to read 2, not 1.
int closes = 0;
// Counts the request and still hands it on, because it is the default handling of WM_CLOSE that
// destroys the window. Returning early here would leave IsWindow true after a close.
LRESULT CountCloses(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CLOSE) ++closes;
  return DefWindowProc(window, message, wParam, lParam);
}

class NonClientTest : public testsupport::DialogFixture {
 protected:
  void SetUp() override {
    DialogFixture::SetUp();
    closes = 0;
    WNDCLASS wc;
    wc.lpfnWndProc = CountCloses;
    // A system colour index plus one stands for a brush, which keeps index 0 apart from a null
    // brush. The pixel checks of client areas against COLOR_WINDOW depend on this background.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_WINDOW + 1));
    wc.lpszClassName = "Framed";
    RegisterClass(wc);
  }
  // WS_VISIBLE: shown (and activated) once made.
  HWND Make(DWORD style, int x = 100, int y = 50, int w = 200, int h = 120) {
    // The visible bit is held back here and ShowWindow does the showing, which also activates.
    // Without WS_VISIBLE in the style the window stays hidden until the test shows it. The default
    // place and size give the screen rectangle 100, 50, 300, 170 that several tests count from.
    HWND window = CreateWindow("Framed", "Title", style & ~WS_VISIBLE, x, y, w, h, nullptr, 0, nullptr, nullptr);
    if (style & WS_VISIBLE) ShowWindow(window, SW_SHOW);
    return window;
  }
  // Handles what is due at the present clock reading, painting included, so it must come between a
  // change and the reading of its pixels.
  void Settle() { PumpMessagesUntil(PlatformClock().Now(), {.ThroughEnd = true}); }
  // The end is an absolute time on the same scale as the times given to Click, Press and
  // Fake->Add, so the times within one test must keep rising.
  void RunTo(std::uint64_t end) { PumpMessagesUntil(end, {.ThroughEnd = true}); }
  static std::uint32_t Pixel(int x, int y) { return ScreenFramebuffer().Pixel(x, y); }
  // A COLORREF has red in its lowest byte while a framebuffer pixel has it in bits 16 to 23, so
  // the bytes are put in the other order. RGB(0, 0, 128) is 0x800000 as a COLORREF and becomes
  // 0x000080 here.
  static std::uint32_t Colour(int index) {
    const COLORREF c = GetSysColor(index);
    return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
  }
};

TEST_F(NonClientTest, SystemMetricsAreThoseOfTheVgaScreen) {
  struct Case {
    int Index;
    int Value;
  };
  const Case cases[] = {{SM_CXSCREEN, 640}, {SM_CYSCREEN, 480}, {SM_CYCAPTION, 20}, {SM_CXBORDER, 1},
                        {SM_CYBORDER, 1},   {SM_CXDLGFRAME, 4}, {SM_CYDLGFRAME, 4}, {SM_CXICON, 32}};
  for (const Case& c : cases) EXPECT_EQ(GetSystemMetrics(c.Index), c.Value) << c.Index;
}

TEST_F(NonClientTest, TheClientAreaLiesInsideFrameBorderAndCaption) {
  const int frame = GetSystemMetrics(SM_CXDLGFRAME);
  const int border = GetSystemMetrics(SM_CXBORDER);
  // The caption's line under it is where the client area begins.
  const int caption = GetSystemMetrics(SM_CYCAPTION) - border;
  struct Case {
    const char* Name;
    DWORD Style;
    int Left, Top, Right, Bottom;
  };
  // The four numbers are what each side takes from the window. With a frame of 4 and a caption of
  // 19, the last case loses 4, 23, 4 and 4: its client area is 192 by 93 and starts at (104, 73)
  // on the screen.
  const Case cases[] = {
      {"none", WS_POPUP, 0, 0, 0, 0},
      {"border", WS_POPUP | WS_BORDER, border, border, border, border},
      {"caption", WS_POPUP | WS_CAPTION, border, border + caption, border, border},
      {"modal frame", WS_POPUP | DS_MODALFRAME, frame, frame, frame, frame},
      {"modal frame and caption", WS_POPUP | DS_MODALFRAME | WS_CAPTION | WS_SYSMENU, frame, frame + caption, frame,
       frame},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    HWND window = Make(c.Style);
    RECT outer, client;
    GetWindowRect(window, &outer);
    GetClientRect(window, &client);
    EXPECT_EQ(outer, (RECT{100, 50, 300, 170}));
    EXPECT_EQ(client, (RECT{0, 0, 200 - c.Left - c.Right, 120 - c.Top - c.Bottom}));
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    EXPECT_EQ(origin, (POINT{100 + c.Left, 50 + c.Top}));
    // A child is placed in the client area and the mouse finds it there.
    HWND child = CreateWindow("Framed", "", WS_CHILD | WS_VISIBLE, 0, 0, 20, 20, window, 1, nullptr, nullptr);
    RECT childRect;
    GetWindowRect(child, &childRect);
    EXPECT_EQ(childRect, (RECT{origin.x, origin.y, origin.x + 20, origin.y + 20}));
    // Make left this window hidden, and a child is visible only while its parent is, so the point
    // lookup below would miss the child without this call. The rectangles above hold for a hidden
    // window too.
    ShowWindow(window, SW_SHOW);
    EXPECT_EQ(WindowFromPoint(POINT{origin.x, origin.y}), child);
    DestroyWindow(window);
  }
}

TEST_F(NonClientTest, CaptionAndFrameShowWhetherTheWindowIsActive) {
  HWND first = Make(WS_POPUP | DS_MODALFRAME | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 20, 20);
  Settle();
  // With a frame of 4 and a caption of 20, captionMiddle is 34 and titleFree is 213. The frame's
  // left side is the columns 20 to 23, read at y = 60, which is below the caption.
  const int frame = GetSystemMetrics(SM_CXDLGFRAME);
  const int captionMiddle = 20 + frame + GetSystemMetrics(SM_CYCAPTION) / 2;
  const int titleFree = 20 + 200 - frame - 3;  // right end of the caption, clear of the title
  EXPECT_EQ(Pixel(titleFree, captionMiddle), Colour(COLOR_ACTIVECAPTION));
  EXPECT_EQ(Pixel(20, 60), Colour(COLOR_WINDOWFRAME));        // the frame's outer line
  EXPECT_EQ(Pixel(21, 60), Colour(COLOR_ACTIVECAPTION));      // its band
  EXPECT_EQ(Pixel(20 + frame - 1, 60), Colour(COLOR_WINDOWFRAME));
  EXPECT_EQ(Pixel(20 + frame, 80), Colour(COLOR_WINDOW));     // the client area
  // The system-menu box at the caption's left end.
  EXPECT_EQ(Pixel(20 + frame + 1, 20 + frame + 1), Colour(COLOR_BTNFACE));

  // This window lies clear of the first, which ends at (220, 140), so the first one's pixels can
  // change only through losing the activation. The point (397, 310) is near the right end of this
  // caption, inside the border at column 399.
  HWND second = Make(WS_POPUP | WS_CAPTION | WS_VISIBLE, 300, 300, 100, 60);
  Settle();
  EXPECT_EQ(GetActiveWindow(), second);
  EXPECT_EQ(Pixel(titleFree, captionMiddle), Colour(COLOR_INACTIVECAPTION));
  EXPECT_EQ(Pixel(21, 60), Colour(COLOR_INACTIVECAPTION));
  EXPECT_EQ(Pixel(397, 310), Colour(COLOR_ACTIVECAPTION));
  SetActiveWindow(first);
  Settle();
  EXPECT_EQ(Pixel(titleFree, captionMiddle), Colour(COLOR_ACTIVECAPTION));
  EXPECT_EQ(Pixel(397, 310), Colour(COLOR_INACTIVECAPTION));
}

TEST_F(NonClientTest, WindowsWithoutFramesDrawAndTakeClicksAllOver) {
  // The window fills the screen, so (0, 0) and (639, 479) are its outermost pixels, where a frame
  // would show if there were one.
  HWND plain = Make(WS_POPUP | WS_VISIBLE, 0, 0, 640, 480);
  Settle();
  EXPECT_EQ(Pixel(0, 0), Colour(COLOR_WINDOW));
  EXPECT_EQ(Pixel(639, 479), Colour(COLOR_WINDOW));
  EXPECT_EQ(WindowFromPoint(POINT{0, 0}), plain);
  EXPECT_EQ(SendMessage(plain, WM_NCHITTEST, 0, MAKELPARAM(0, 0)), HTCLIENT);
}

TEST_F(NonClientTest, HitTestingNamesThePartsOfAFramedWindow) {
  HWND window = Make(WS_POPUP | DS_MODALFRAME | WS_CAPTION | WS_SYSMENU | WS_VISIBLE);
  struct Case {
    int X, Y;
    LRESULT Hit;
  };
  // The window spans 100 to 299 across and 50 to 169 down. So (103, 100) is the last column of the
  // frame of 4, (299, 169) is the last pixel inside, and (300, 170) is already outside, since
  // right and bottom are exclusive.
  const Case cases[] = {{100, 50, HTBORDER},  {103, 100, HTBORDER}, {106, 56, HTSYSMENU}, {200, 56, HTCAPTION},
                        {200, 100, HTCLIENT}, {299, 169, HTBORDER}, {300, 170, HTNOWHERE}};
  for (const Case& c : cases) {
    EXPECT_EQ(SendMessage(window, WM_NCHITTEST, 0, MAKELPARAM(c.X, c.Y)), c.Hit) << c.X << "," << c.Y;
  }
}

TEST_F(NonClientTest, AltF4AndADoubleClickOnTheSystemBoxClose) {
  HWND window = Make(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE);
  Settle();
  // Single clicks on the box, and a double click on the caption, close nothing.
  Click(100, 106, 56);
  // These two are only 100 apart, closer than the pair that closes below, so it is the place and
  // not the timing that keeps the window open.
  Click(1000, 200, 56);
  Click(1100, 200, 56);
  RunTo(1500);
  EXPECT_EQ(closes, 0);
  Click(2000, 106, 56);
  Click(2200, 106, 56);
  RunTo(2500);
  EXPECT_EQ(closes, 1);
  EXPECT_FALSE(IsWindow(window));

  // The first window is gone, so a new one is needed. It has no system menu, and the key closes it
  // all the same.
  window = Make(WS_POPUP | WS_CAPTION | WS_VISIBLE);
  Press(3000, VK_F4, true);
  RunTo(3100);
  EXPECT_EQ(closes, 2);
  EXPECT_FALSE(IsWindow(window));
}

TEST_F(NonClientTest, TheCaptionDragsItsWindowAndEscPutsItBack) {
  HWND window = Make(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE);
  Settle();
  // A drag needs press, moves and release as separate events at different places, so they are put
  // on the fake input one by one.
  const auto mouse = [this](std::uint64_t at, InputEvent::Kind kind, int x, int y) {
    InputEvent e;
    e.Type = kind;
    e.X = x;
    e.Y = y;
    Fake->Add(at, e);
  };
  mouse(100, InputEvent::Kind::ButtonDown, 200, 56);
  mouse(110, InputEvent::Kind::MouseMove, 230, 76);
  mouse(120, InputEvent::Kind::MouseMove, 250, 96);
  mouse(130, InputEvent::Kind::ButtonUp, 250, 96);
  RunTo(200);
  RECT r;
  GetWindowRect(window, &r);
  // The window moves by the distance from the press to the release, (50, 40). The move on the way
  // is not added to it: summing both moves would give (80, 60).
  EXPECT_EQ(r, (RECT{150, 90, 350, 210}));
  EXPECT_EQ(GetCapture(), nullptr);
  // The window shows where it went, caption and all.
  EXPECT_EQ(Pixel(340, 100), Colour(COLOR_ACTIVECAPTION));

  // The press is again 6 below the window's top, in the caption at its new place. The move would
  // take the window 150 to the left, and no release follows, so Esc ends the drag and restores the
  // rectangle from the start of this drag.
  mouse(300, InputEvent::Kind::ButtonDown, 250, 96);
  mouse(310, InputEvent::Kind::MouseMove, 100, 96);
  Press(320, VK_ESCAPE);
  RunTo(400);
  GetWindowRect(window, &r);
  EXPECT_EQ(r, (RECT{150, 90, 350, 210}));
  EXPECT_EQ(closes, 0);
}

TEST_F(NonClientTest, DoubleClicksReachOnlyClassesThatAskForThem) {
  // Static, so that the window procedure below can use the counters without capturing: only a
  // lambda with no captures converts to a plain function pointer.
  static int doubles = 0;
  static int presses = 0;
  WNDCLASS wc;
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = [](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
    if (m == WM_LBUTTONDBLCLK) ++doubles;
    if (m == WM_LBUTTONDOWN) ++presses;
    return DefWindowProc(w, m, wp, lp);
  };
  wc.lpszClassName = "Doubles";
  RegisterClass(wc);
  CreateWindow("Doubles", "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, 0, nullptr, nullptr);
  // The presses at 100, 400, 1500 and 1600 count as single and the one at 300 as the double. A
  // double click replaces its second press, which is why five clicks give four presses.
  Click(100, 10, 10);
  Click(300, 11, 10);   // within the time and the distance: a double click
  Click(400, 11, 10);   // starts afresh
  Click(1500, 11, 10);  // too late
  Click(1600, 40, 40);  // too far
  RunTo(2000);
  EXPECT_EQ(doubles, 1);
  EXPECT_EQ(presses, 4);
}

}  // namespace
