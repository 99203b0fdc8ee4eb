/*
 * Drives the modal MessageBox from the outside. A call does not return until the box is ended, so
 * a test first puts its key events on the fake backend's timeline or sets a timer, and only then
 * opens the box. Timer callbacks run while the box is up and leave what they saw in file-level
 * variables, which the test checks after the call returns. Those variables outlive a test, so a
 * new case has to clear or overwrite what it relies on.
 */
#include "platform/user/MessageBox.h"

#include "platform/backend/Framebuffer.h"
#include "platform/gdi/Objects.h"
#include "platform/user/Input.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/Timers.h"
#include "platform/user/Window.h"
#include "platform/user/Controls.h"
#include "platform/user/Dialog.h"
#include "tests/support/PlatformFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

HWND owner = nullptr;
bool ownerEnabledDuringBox = true;
std::uint32_t boxFace = 0;
int ownerKeys = 0;

// Counts presses that reach an owner-class window; a count above zero means input got past the
// modal box.
LRESULT OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_KEYDOWN || message == WM_LBUTTONDOWN) ++ownerKeys;
  return DefWindowProc(window, message, wParam, lParam);
}

class MessageBoxTest : public testsupport::PlatformFixture {
 protected:
  void SetUp() override {
    PlatformFixture::SetUp();
    ResetGdi();
    // Fixes the screen centre at (320, 240), which the pixel probe and the centring checks depend
    // on.
    ScreenFramebuffer().Resize(640, 480);
    WNDCLASS wc;
    wc.lpfnWndProc = OwnerProc;
    wc.lpszClassName = "Owner";
    RegisterClass(wc);
    owner = CreateWindow("Owner", "", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, nullptr, 0, nullptr, nullptr);
    ownerKeys = 0;
  }
  static InputEvent Key(int vk) { return testsupport::KeyDownEvent(vk); }
};

TEST_F(MessageBoxTest, ShowsCentredOnTopUntilAButtonIsChosen) {
  struct Case {
    UINT Flags;
    int Key;
    int Expected;
  };
  // With MB_OK there is no Cancel button, so Esc answers IDOK; with MB_OKCANCEL it answers
  // IDCANCEL.
  const Case cases[] = {{MB_OK, VK_RETURN, IDOK}, {MB_OK, VK_ESCAPE, IDOK},
                        {MB_OKCANCEL, VK_RETURN, IDOK}, {MB_OKCANCEL, VK_ESCAPE, IDCANCEL}};
  std::uint64_t at = 0;
  for (const Case& c : cases) {
    // Event times are absolute on the fake clock, so they keep growing from case to case instead
    // of restarting.
    at += 1000;
    // Look half way, while the box is up: the owner is disabled and the
    // box's white face is in the middle of the screen.
    boxFace = 0;
    // The interval of 500 rounds up to ten 55 ms quanta, 550 ms, which still falls before the key
    // at 1000. Clearing boxFace first keeps the white of an earlier case from passing for this
    // one.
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

// What a box shows, looked at while it is up.
struct Seen {
  std::string Caption;
  std::vector<std::string> Buttons;  // labels in tab order; "*" marks the focused one
  bool HasIcon = false;
  RECT Rect;
  bool OwnerEnabled = true;
};
// File-level because LookAtBox is a plain function pointer and has no other way to hand back its
// result.
Seen seen;

void LookAtBox(HWND, UINT, UINT id, DWORD) {
  KillTimer(owner, id);
  // Buttons is appended to below, so labels from the previous case must go first.
  seen = Seen{};
  HWND box = GetActiveWindow();
  seen.Caption = GetWindowString(box);
  GetWindowRect(box, &seen.Rect);
  seen.OwnerEnabled = IsWindowEnabled(owner) != 0;
  // Follows the tab order until it comes back to the first control: for Yes and No it records
  // "&Yes*", then "&No", then meets Yes again and breaks. A null control also ends the walk.
  for (HWND control = GetNextDlgTabItem(box, nullptr, FALSE), first = control; control;) {
    seen.Buttons.push_back(GetWindowString(control) + (GetFocus() == control ? "*" : ""));
    control = GetNextDlgTabItem(box, control, FALSE);
    if (control == first) break;
  }
  // Probes ids 0 to 99; a STATIC that holds only text answers 0 to STM_GETICON and is not counted.
  for (int id2 = 0; id2 < 100; ++id2) {
    HWND control = GetDlgItem(box, id2);
    if (control && GetWindowClassName(control) == "STATIC" && SendMessage(control, STM_GETICON, 0, 0) != 0) {
      seen.HasIcon = true;
    }
  }
}

TEST_F(MessageBoxTest, EachKindShowsItsButtonsIconAndCaptionCentred) {
  struct Case {
    UINT Flags;
    const char* Caption;
    std::vector<std::string> Buttons;
    bool Icon;
    const char* Shown;
  };
  // A null caption is shown as "Error" while an empty one stays empty. MB_DEFBUTTON2 and
  // MB_DEFBUTTON3 move the initial focus, and with it the star.
  const Case cases[] = {
      {MB_OK, nullptr, {"OK*"}, false, "Error"},
      {MB_OK, "", {"OK*"}, false, ""},
      {MB_OKCANCEL | MB_ICONEXCLAMATION, "Save", {"OK*", "Cancel"}, true, "Save"},
      {MB_YESNO | MB_ICONQUESTION, "Replace", {"&Yes*", "&No"}, true, "Replace"},
      {MB_YESNOCANCEL | MB_ICONHAND | MB_DEFBUTTON2, "Q", {"&Yes", "&No*", "Cancel"}, true, "Q"},
      {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, "Disk", {"&Abort", "&Retry", "&Ignore*"}, false, "Disk"},
      {MB_RETRYCANCEL | MB_ICONASTERISK, "Again", {"&Retry*", "Cancel"}, true, "Again"},
  };
  std::uint64_t at = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Shown);
    at += 1000;
    SetTimer(owner, 3, 500, LookAtBox);
    Fake->Add(at, Key(VK_RETURN));
    testing::internal::CaptureStderr();
    MessageBox(owner, "Some text.", c.Caption, c.Flags);
    // The log line keeps a null caption empty; the "Error" default appears only in the window.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              std::string("[message box] ") + (c.Caption ? c.Caption : "") + ": Some text.\n");
    EXPECT_EQ(seen.Caption, c.Shown);
    EXPECT_EQ(seen.Buttons, c.Buttons);
    EXPECT_EQ(seen.HasIcon, c.Icon);
    EXPECT_FALSE(seen.OwnerEnabled);
    // Centred on the 640 by 480 screen.
    EXPECT_LE(std::abs(seen.Rect.left + seen.Rect.right - 640), 1);
    // Top plus bottom is twice the centre. An odd height cannot be centred exactly: 151 rows from
    // 164 to 315 add up to 479, hence the tolerance of 1.
    EXPECT_LE(std::abs(seen.Rect.top + seen.Rect.bottom - 480), 1);
  }
}

TEST_F(MessageBoxTest, KeysChooseButtonsAsInADialog) {
  struct Case {
    UINT Flags;
    std::vector<InputEvent> Keys;
    int Expected;
  };
  InputEvent tab = Key(VK_TAB);
  InputEvent enter = Key(VK_RETURN);
  InputEvent escape = Key(VK_ESCAPE);
  InputEvent space = Key(VK_SPACE);
  InputEvent n = Key('N');
  // Alt+R picks "&Retry" by its mnemonic; the plain N above does the same for "&No" without Alt.
  InputEvent altR = testsupport::KeyDownEvent('R', {.Alt = true});
  const Case cases[] = {
      {MB_YESNO, {enter}, IDYES},
      {MB_YESNO, {tab, enter}, IDNO},
      {MB_YESNO, {tab, space}, IDNO},
      {MB_YESNO, {n}, IDNO},
      {MB_YESNO, {escape, enter}, IDYES},  // no Cancel: Esc does nothing
      {MB_YESNOCANCEL, {escape}, IDCANCEL},
      {MB_ABORTRETRYIGNORE, {altR}, IDRETRY},
      {MB_RETRYCANCEL | MB_DEFBUTTON2, {enter}, IDCANCEL},
      {MB_OKCANCEL, {tab, tab, enter}, IDOK},  // Tab goes round
  };
  std::uint64_t at = 0;
  for (const Case& c : cases) {
    for (const InputEvent& key : c.Keys) {
      at += 100;
      Fake->Add(at, key);
      // The release carries the same Alt state as its press and comes at the same time, 100 ms
      // before the next key.
      Fake->Add(at, testsupport::KeyUpEvent(key.VirtualKey, {.Alt = key.AltDown}));
    }
    testing::internal::CaptureStderr();
    EXPECT_EQ(MessageBox(owner, "Text", "Caption", c.Flags), c.Expected) << c.Flags;
    testing::internal::GetCapturedStderr();
  }
  EXPECT_EQ(ownerKeys, 0);
  EXPECT_EQ(CountTopLevelWindows(), 1);
}

TEST_F(MessageBoxTest, AControlAsOwnerDisablesItsWindowAndAQuitEndsTheBox) {
  HWND control = CreateWindow("Owner", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, owner, 5, nullptr, nullptr);
  SetTimer(owner, 4, 100, [](HWND, UINT, UINT id, DWORD) {
    KillTimer(owner, id);
    ownerEnabledDuringBox = IsWindowEnabled(owner) != 0;
    // Posted from inside the box's own message loop, which must end the box as cancelled without
    // swallowing the quit.
    PostQuitMessage(9);
  });
  testing::internal::CaptureStderr();
  EXPECT_EQ(MessageBox(control, "Text", "Caption", MB_OKCANCEL), IDCANCEL);
  testing::internal::GetCapturedStderr();
  EXPECT_FALSE(ownerEnabledDuringBox);
  EXPECT_TRUE(IsWindowEnabled(owner));
  MSG msg;
  // The quit is still there for the caller's loop, with its exit code 9 intact.
  EXPECT_FALSE(GetMessage(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.wParam, 9u);
}

TEST_F(MessageBoxTest, ABoxWithoutOwnerGivesTheActivationBackWhenItGoes) {
  HWND other = CreateWindow("Owner", "", WS_POPUP, 10, 10, 50, 50, nullptr, 0, nullptr, nullptr);
  ShowWindow(other, SW_SHOW);
  // Without this precondition the last check would not show that activation was given back.
  ASSERT_EQ(GetActiveWindow(), other);
  Fake->Add(100, Key(VK_RETURN));
  testing::internal::CaptureStderr();
  EXPECT_EQ(MessageBox(nullptr, "Text", "Caption", MB_OK), IDOK);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(GetActiveWindow(), other);
}

}  // namespace
