#include "platform/user/MessageBox.h"

#include "platform/backend/Framebuffer.h"
#include "platform/gdi/Objects.h"
#include "platform/user/Input.h"
#include "platform/user/Timers.h"
#include "platform/user/Window.h"
#include "tests/support/PlatformFixture.h"

#include <gtest/gtest.h>

namespace {

HWND owner = nullptr;
bool ownerEnabledDuringBox = true;
std::uint32_t boxFace = 0;
int ownerKeys = 0;

LRESULT OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_KEYDOWN || message == WM_LBUTTONDOWN) ++ownerKeys;
  return DefWindowProc(window, message, wParam, lParam);
}

class MessageBoxTest : public testsupport::PlatformFixture {
 protected:
  void SetUp() override {
    PlatformFixture::SetUp();
    ResetGdi();
    ScreenFramebuffer().Resize(640, 480);
    WNDCLASS wc;
    wc.lpfnWndProc = OwnerProc;
    wc.lpszClassName = "Owner";
    RegisterClass(wc);
    owner = CreateWindow("Owner", "", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, nullptr, 0, nullptr, nullptr);
    ownerKeys = 0;
  }
  static InputEvent Key(int vk) {
    InputEvent e;
    e.VirtualKey = vk;
    return e;
  }
};

TEST_F(MessageBoxTest, ShowsCentredOnTopUntilAButtonIsChosen) {
  struct Case {
    UINT Flags;
    int Key;
    int Expected;
  };
  const Case cases[] = {{MB_OK, VK_RETURN, IDOK}, {MB_OK, VK_ESCAPE, IDOK},
                        {MB_OKCANCEL, VK_RETURN, IDOK}, {MB_OKCANCEL, VK_ESCAPE, IDCANCEL}};
  std::uint64_t at = 0;
  for (const Case& c : cases) {
    at += 1000;
    // Look half way, while the box is up: the owner is disabled and the
    // box's white face is in the middle of the screen.
    boxFace = 0;
    SetTimer(owner, 1, 500, [](HWND, UINT, UINT, DWORD) {
      KillTimer(owner, 1);
      ownerEnabledDuringBox = IsWindowEnabled(owner) != 0;
      boxFace = ScreenFramebuffer().Pixel(320, 240 - 20);
    });
    Fake->Add(at, Key(c.Key));
    EXPECT_EQ(MessageBox(owner, "The file could not be played.", "", c.Flags), c.Expected);
    EXPECT_FALSE(ownerEnabledDuringBox);
    EXPECT_EQ(boxFace, 0xFFFFFFu);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(ownerKeys, 0);  // the key went to the box
  }
  EXPECT_EQ(CountTopLevelWindows(), 1);  // each box is gone again
}

}  // namespace
