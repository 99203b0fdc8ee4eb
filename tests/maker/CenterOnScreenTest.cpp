// Where the maker's dialogs go.
#include "maker/CenterOnScreen.h"

#include "platform/backend/Framebuffer.h"
#include "platform/user/Dialog.h"
#include "tests/support/PlatformFixture.h"

#include <gtest/gtest.h>

namespace {

class CenterOnScreenTest : public testsupport::PlatformFixture {
 protected:
  void SetUp() override {
    PlatformFixture::SetUp();
    // With this width the expected left edge is 640 / 2 - 200 / 2 = 220.
    ScreenFramebuffer().Resize(640, 480);
  }
};

TEST_F(CenterOnScreenTest, AClientAreaOf200By100OnA640By480ScreenGoesTo220And159) {
  const int frameX = GetSystemMetrics(SM_CXDLGFRAME);
  const int frameY = GetSystemMetrics(SM_CYDLGFRAME);
  const int caption = GetSystemMetrics(SM_CYCAPTION);
  // 480 / 2.3 = 208.7, rounded to 209; 209 - 100 div 2 = 159.
  EXPECT_EQ(CenteredPlacement(200, 100, 640, 480, true),
            (RECT{220, 159, 220 + 200 + 2 * frameX, 159 + 100 + 2 * frameY + caption}));
  // Without a caption only the bottom edge differs: it loses the caption's height, while left and
  // top stay put.
  EXPECT_EQ(CenteredPlacement(200, 100, 640, 480, false), (RECT{220, 159, 220 + 200 + 2 * frameX, 159 + 100 + 2 * frameY}));
  // Odd sizes: the divisions truncate; 600 / 2.3 = 260.9 rounds up.
  EXPECT_EQ(CenteredPlacement(201, 101, 800, 600, true).left, 400 - 100);
  EXPECT_EQ(CenteredPlacement(201, 101, 800, 600, true).top, 261 - 50);
}

TEST_F(CenterOnScreenTest, AWindowIsMovedFromItsClientRectangle) {
  WNDCLASS wc;
  wc.lpfnWndProc = DefWindowProc;
  wc.lpszClassName = "Placed";
  RegisterClass(wc);
  // Created at 5,5, away from the expected 220,159, so the checks below fail if the window is not
  // moved.
  HWND window = CreateWindow("Placed", "", WS_POPUP | WS_VISIBLE, 5, 5, 200, 100, nullptr, 0, nullptr, nullptr);
  CenterOnScreen(window);
  RECT r;
  GetWindowRect(window, &r);
  EXPECT_EQ(r.left, 220);
  EXPECT_EQ(r.top, 159);
  // The window was created 200 wide; the placement takes that as the client width and adds a
  // dialog frame on both sides.
  EXPECT_EQ(r.right - r.left, 200 + 2 * GetSystemMetrics(SM_CXDLGFRAME));
  // The display's size as the window is placed counts.
  ScreenFramebuffer().Resize(1024, 768);
  // Read afresh, as the first placement resized the window, and before the second call, which
  // works from the client size it finds.
  RECT client;
  GetClientRect(window, &client);
  CenterOnScreenWithoutCaption(window);
  GetWindowRect(window, &r);
  EXPECT_EQ(r.left, 512 - client.right / 2);
  // 768 / 2.3 = 333.9, rounded to 334.
  EXPECT_EQ(r.top, 334 - client.bottom / 2);
  DestroyWindow(window);
}

}  // namespace
