// What a window shows after it moves or parts of it are invalidated: the
// screen's pixels, as the windows painted them.
#include "platform/backend/Framebuffer.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/MessagePump.h"
#include "platform/user/Paint.h"
#include "platform/user/Window.h"
#include "tests/support/PlatformFixture.h"

#include <gtest/gtest.h>

namespace {

constexpr std::uint32_t RED = 0xFF0000, BLUE = 0x0000FF, WHITE = 0xFFFFFF;

// Paints its left half red and its right half blue, so a picture left
// where the window was is told from one painted where it is.
LRESULT HalvesProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_PAINT) return DefWindowProc(window, message, wParam, lParam);
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  RECT client;
  GetClientRect(window, &client);
  const RECT left{0, 0, client.right / 2, client.bottom}, right{client.right / 2, 0, client.right, client.bottom};
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0)), blue = CreateSolidBrush(RGB(0, 0, 255));
  FillRect(dc, &left, red);
  FillRect(dc, &right, blue);
  DeleteObject(red);
  DeleteObject(blue);
  EndPaint(window, &paint);
  return 0;
}

class PaintTest : public testsupport::PlatformFixture {
 protected:
  void SetUp() override {
    PlatformFixture::SetUp();
    WNDCLASS wc;
    wc.lpfnWndProc = HalvesProc;
    wc.lpszClassName = "Halves";
    RegisterClass(wc);
    wc.lpfnWndProc = DefWindowProc;
    wc.hbrBackground = GetStockObject(WHITE_BRUSH);
    wc.lpszClassName = "White";
    RegisterClass(wc);
  }
  // A white window with one child of halves, shown once made, as a
  // dialog is.
  static HWND MakeShown(RECT outer, RECT child) {
    HWND window = CreateWindow("White", "", WS_POPUP, outer.left, outer.top, outer.right - outer.left,
                               outer.bottom - outer.top, nullptr, 0, nullptr, nullptr);
    CreateWindow("Halves", "", WS_CHILD | WS_VISIBLE, child.left, child.top, child.right - child.left,
                 child.bottom - child.top, window, 1, nullptr, nullptr);
    ShowWindow(window, SW_SHOW);
    Settle();
    return window;
  }
  static void Settle() { PumpMessagesUntil(PlatformClock().Now(), {.ThroughEnd = true}); }
  static std::uint32_t Pixel(int x, int y) { return ScreenFramebuffer().Pixel(x, y); }
};

// The screen's pixels do not move with a window: where the moved window
// overlaps its old place it is painted again, its children too.
TEST_F(PaintTest, AMovedWindowPaintsAllItShowsWhereItOverlapsItsOldPlace) {
  struct Case {
    const char* Name;
    int Dx, Dy;
  };
  const Case cases[] = {{"left", -30, 0}, {"right", 30, 0}, {"left and down", -30, 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    HWND top = MakeShown({200, 100, 400, 200}, {0, 0, 200, 100});
    ASSERT_EQ(Pixel(299, 150), RED);
    MoveWindow(top, 200 + c.Dx, 100 + c.Dy, 200, 100, TRUE);
    Settle();
    // Each half, just inside its edge, at the new place.
    EXPECT_EQ(Pixel(200 + c.Dx + 99, 100 + c.Dy + 50), RED);
    EXPECT_EQ(Pixel(200 + c.Dx + 100, 100 + c.Dy + 50), BLUE);
    EXPECT_EQ(Pixel(200 + c.Dx + 199, 100 + c.Dy + 50), BLUE);
    DestroyWindow(top);
    Settle();
  }
}

// A window paints the one rectangle round all that is invalid of it, over
// its children: a child between two invalid parts is painted again too.
TEST_F(PaintTest, AChildBetweenTwoInvalidPartsOfItsParentIsPaintedAgain) {
  HWND top = MakeShown({100, 100, 400, 200}, {100, 0, 200, 100});
  ASSERT_EQ(Pixel(210, 150), RED);
  const RECT left{0, 0, 50, 100}, right{250, 0, 300, 100};
  InvalidateRect(top, &left, TRUE);
  InvalidateRect(top, &right, TRUE);
  Settle();
  EXPECT_EQ(Pixel(110, 150), WHITE);
  EXPECT_EQ(Pixel(210, 150), RED);
  EXPECT_EQ(Pixel(290, 150), BLUE);
}

}  // namespace
