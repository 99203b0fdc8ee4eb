#include "platform/user/MessageQueue.h"

#include "platform/kernel/Clock.h"
#include "platform/user/Input.h"
#include "platform/user/Paint.h"
#include "platform/user/Timers.h"
#include "platform/user/Window.h"
#include "platform/user/WindowPlacement.h"
#include "tests/support/PlatformFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

struct Seen {
  HWND Window;
  UINT Message;
  WPARAM WParam;
  LPARAM LParam;
};
std::vector<Seen> seen;

LRESULT RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  seen.push_back({window, message, wParam, lParam});
  return DefWindowProc(window, message, wParam, lParam);
}

class MessageQueueTest : public testsupport::PlatformFixture {
 protected:
  void SetUp() override {
    PlatformFixture::SetUp();
    seen.clear();
    WNDCLASS wc;
    wc.lpfnWndProc = RecordingProc;
    wc.lpszClassName = "Recorder";
    ASSERT_TRUE(RegisterClass(wc));
    Window = CreateWindow("Recorder", "w", WS_POPUP, 0, 0, 100, 100, nullptr, 0, nullptr, nullptr);
    ASSERT_NE(Window, nullptr);
    ShowWindow(Window, SW_SHOW);
    // Showing brings a paint and the move under the pointer: start after them.
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE | PM_NOYIELD)) DispatchMessage(&msg);
    seen.clear();
  }
  HWND Window = nullptr;
};

TEST_F(MessageQueueTest, HandsOutPostedThenInputThenQuitThenPaintThenTimer) {
  SetTimer(Window, 7, 1, nullptr);
  PlatformClock().WaitUntil(1000);  // the timer is due
  InvalidateRect(Window, nullptr, FALSE);
  PostQuitMessage(3);
  InputEvent key;
  key.Type = InputEvent::Kind::KeyDown;
  key.VirtualKey = VK_ESCAPE;
  Fake->Add(0, key);
  PostMessage(Window, WM_USER + 1, 0, 0);
  PostMessage(Window, WM_USER + 2, 0, 0);

  std::vector<UINT> order;
  MSG msg;
  for (int i = 0; i < 6 && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE | PM_NOYIELD); ++i) {
    order.push_back(msg.message);
    if (msg.message == WM_PAINT) ValidateRect(Window, nullptr);
    if (msg.message == WM_QUIT) {
      EXPECT_EQ(msg.wParam, 3u);
    }
  }
  EXPECT_EQ(order, (std::vector<UINT>{WM_USER + 1, WM_USER + 2, WM_KEYDOWN, WM_QUIT, WM_PAINT, WM_TIMER}));
}

// A window's painting covers its children, so what is invalidated of it is
// invalidated of the children in that area too (and painted after it), in
// each child's own coordinates; a child outside the area is left alone.
TEST_F(MessageQueueTest, InvalidatingAWindowInvalidatesTheChildrenInTheAreaAndPaintsThemAfterIt) {
  HWND inside = CreateWindow("Recorder", "a", WS_CHILD | WS_VISIBLE, 10, 20, 30, 30, Window, 0, nullptr, nullptr);
  HWND outside = CreateWindow("Recorder", "b", WS_CHILD | WS_VISIBLE, 60, 60, 30, 30, Window, 0, nullptr, nullptr);
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE | PM_NOYIELD)) DispatchMessage(&msg);
  const RECT area{0, 0, 50, 40};
  InvalidateRect(Window, &area, TRUE);
  RECT update;
  ASSERT_TRUE(GetUpdateRect(inside, &update, FALSE));
  EXPECT_EQ(update, (RECT{0, 0, 30, 20}));
  EXPECT_FALSE(GetUpdateRect(outside, &update, FALSE));
  std::vector<HWND> painted;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE | PM_NOYIELD)) {
    if (msg.message == WM_PAINT) painted.push_back(msg.hwnd);
    DispatchMessage(&msg);
  }
  EXPECT_EQ(painted, (std::vector<HWND>{Window, inside}));
}

TEST_F(MessageQueueTest, GetMessageEndsOnQuitAfterPostedMessages) {
  PostMessage(Window, WM_USER, 0, 0);
  PostQuitMessage(9);
  MSG msg;
  EXPECT_TRUE(GetMessage(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, WM_USER);
  EXPECT_FALSE(GetMessage(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.wParam, 9u);
}

TEST_F(MessageQueueTest, PeekWithoutRemoveLeavesTheMessage) {
  PostMessage(Window, WM_USER, 1, 2);
  MSG msg;
  ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_NOYIELD));
  ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE | PM_NOYIELD));
  EXPECT_EQ(msg.lParam, 2);
  EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE | PM_NOYIELD));
}

TEST_F(MessageQueueTest, FiltersByWindowAndRange) {
  PostMessage(Window, WM_USER + 5, 0, 0);
  PostMessage(nullptr, WM_USER + 1, 0, 0);
  MSG msg;
  ASSERT_TRUE(PeekMessage(&msg, nullptr, WM_USER + 5, WM_USER + 5, PM_REMOVE | PM_NOYIELD));
  EXPECT_EQ(msg.message, WM_USER + 5);
  EXPECT_FALSE(PeekMessage(&msg, Window, 0, 0, PM_REMOVE | PM_NOYIELD));
}

TEST_F(MessageQueueTest, TimerIntervalsRoundUpToTheQuantumAndNeverBurst) {
  SetTimer(Window, 1, 100, nullptr);  // two quanta: 110 ms
  std::vector<std::uint64_t> ticks;
  MSG msg;
  while (ticks.size() < 3 && GetMessage(&msg, nullptr, 0, 0)) {
    if (msg.message == WM_TIMER) ticks.push_back(PlatformClock().Now());
  }
  EXPECT_EQ(ticks, (std::vector<std::uint64_t>{110, 220, 330}));

  // A program that does not look for a second gets one WM_TIMER, not nine.
  PlatformClock().WaitUntil(1330);
  int timers = 0;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE | PM_NOYIELD)) timers += msg.message == WM_TIMER;
  EXPECT_EQ(timers, 1);
  // The ticks it missed are gone, and it goes on with its own.
  ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_TIMER));
  EXPECT_EQ(PlatformClock().Now(), 1430u);
}

// A program busy for a moment after each tick (drawing, waiting for the
// display) takes its timer's message late: the next still comes a
// quantum after the tick, not after the moment it was taken.
TEST_F(MessageQueueTest, ATimerTakenLateKeepsItsTicks) {
  SetTimer(Window, 1, 1, nullptr);  // one quantum: 55 ms
  MSG msg;
  std::uint64_t tick = 55;
  for (const std::uint64_t late : {1, 3, 54}) {
    PlatformClock().WaitUntil(tick + late);
    ASSERT_TRUE(PeekMessage(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE | PM_NOYIELD)) << tick;
    tick += 55;
  }
  EXPECT_FALSE(PeekMessage(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE | PM_NOYIELD));
  ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_TIMER));
  EXPECT_EQ(PlatformClock().Now(), 220u);
}

TEST_F(MessageQueueTest, TimerQuantumSettingChangesTheGrid) {
  SetTimerQuantum(1);
  SetTimer(Window, 1, 1, nullptr);
  MSG msg;
  ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, WM_TIMER);
  EXPECT_EQ(PlatformClock().Now(), 1u);
}

TEST_F(MessageQueueTest, KilledTimersAndTimersOfDestroyedWindowsStop) {
  SetTimer(Window, 1, 55, nullptr);
  SetTimer(Window, 2, 55, nullptr);
  EXPECT_TRUE(KillTimer(Window, 1));
  EXPECT_FALSE(KillTimer(Window, 1));
  PlatformClock().WaitUntil(55);
  MSG msg;
  ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE | PM_NOYIELD));
  EXPECT_EQ(msg.wParam, 2u);
  DestroyWindow(Window);
  PlatformClock().WaitUntil(500);
  EXPECT_FALSE(PeekMessage(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE | PM_NOYIELD));
}

TEST_F(MessageQueueTest, AnEmptyQueueYieldsUntilTheNextTimerInsteadOfSpinning) {
  SetTimer(Window, 1, 550, nullptr);
  MSG msg;
  // One call gives the processor away until the timer is due, then takes it.
  ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_TIMER);
  EXPECT_EQ(PlatformClock().Now(), 550u);
  EXPECT_EQ(Fake->Waits, 1);
}

TEST_F(MessageQueueTest, WaitMessageReturnsAtOnceWhenSomethingWaitsAndTakesNothing) {
  PostMessage(Window, WM_USER, 0, 0);
  WaitMessage();
  EXPECT_EQ(Fake->Waits, 0);
  MSG msg;
  EXPECT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE | PM_NOYIELD));

  SetTimer(Window, 1, 110, nullptr);
  WaitMessage();
  EXPECT_EQ(Fake->Waits, 1);
  EXPECT_EQ(PlatformClock().Now(), 110u);
  EXPECT_TRUE(PeekMessage(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE | PM_NOYIELD));
}

TEST_F(MessageQueueTest, TimerProcIsCalledByDispatch) {
  static int calls = 0;
  calls = 0;
  SetTimer(Window, 4, 55, [](HWND, UINT, UINT id, DWORD) { calls += static_cast<int>(id); });
  MSG msg;
  ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
  DispatchMessage(&msg);
  EXPECT_EQ(calls, 4);
  EXPECT_TRUE(seen.empty());
}

// TranslateMessage makes the character the backend gave the key and no
// other: a key whose character comes as text of its own (the desktop's
// layout through SDL's text input) makes none, so nothing is typed twice.
TEST_F(MessageQueueTest, TranslateMessageMakesTheCharacterTheKeyCarries) {
  struct Case {
    int Vk;
    char32_t Carried;
    bool System;
    UINT Expected;  // 0: no character message
  };
  const Case cases[] = {{'A', 'a', false, WM_CHAR},     {'A', 0, false, 0},
                        {VK_RETURN, '\r', false, WM_CHAR}, {VK_F4, 0, false, 0},
                        {'F', 'f', true, WM_SYSCHAR},   {'1', 0x1FC, false, 0}};
  for (const Case& c : cases) {
    ResetMessageQueue();
    InputEvent key;
    key.VirtualKey = c.Vk;
    key.Character = c.Carried;
    key.AltDown = c.System;
    Fake->Add(0, key);
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE | PM_NOYIELD));
    ASSERT_EQ(msg.message, c.System ? WM_SYSKEYDOWN : WM_KEYDOWN);
    EXPECT_EQ(TranslateMessage(&msg), c.Expected != 0) << c.Vk;
    if (c.Expected != 0) {
      ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE | PM_NOYIELD));
      EXPECT_EQ(msg.message, c.Expected);
      EXPECT_EQ(msg.wParam, static_cast<WPARAM>(c.Carried));
    }
  }
}

// A character that comes without a key is a WM_CHAR of its code point.
TEST_F(MessageQueueTest, ACharacterWithoutAKeyIsItsCodePoint) {
  for (const InputEvent& e : testsupport::TextEvents("\xC3\xBC\xE2\x80\x93")) Fake->Add(0, e);
  MSG msg;
  ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE | PM_NOYIELD));
  EXPECT_EQ(msg.message, WM_CHAR);
  EXPECT_EQ(msg.wParam, 0xFCu);
  ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE | PM_NOYIELD));
  EXPECT_EQ(msg.wParam, 0x2013u);
}

InputEvent KeyEvent(InputEvent::Kind kind, int vk) {
  InputEvent e;
  e.Type = kind;
  e.VirtualKey = vk;
  return e;
}
InputEvent Down(int vk) { return KeyEvent(InputEvent::Kind::KeyDown, vk); }
InputEvent Up(int vk) { return KeyEvent(InputEvent::Kind::KeyUp, vk); }

struct Taken {
  UINT Message;
  bool Held;  // a key, as GetKeyState reports it while the message is handled
  friend bool operator==(const Taken&, const Taken&) = default;
};

// Input that came in all at once (a script's key combination, fast
// typing) is handled a message at a time, each with the keys held as its
// own event came: GetKeyState follows the messages taken, while
// GetAsyncKeyState is already at the last event.
TEST_F(MessageQueueTest, GetKeyStateReportsTheKeysOfTheMessageBeingHandled) {
  using testsupport::MouseEvent;
  struct Case {
    const char* Name;
    std::vector<InputEvent> Events;
    int Held;
    std::vector<Taken> Expected;
    const char* Typed = "";  // what TranslateMessage makes of the key-downs
  };
  const Case cases[] = {
      {"shift home",
       {Down(VK_SHIFT), Down(VK_HOME), Up(VK_HOME), Up(VK_SHIFT)},
       VK_SHIFT,
       {{WM_KEYDOWN, true}, {WM_KEYDOWN, true}, {WM_KEYUP, true}, {WM_KEYUP, false}}},
      {"control right",
       {Down(VK_CONTROL), Down(VK_RIGHT), Up(VK_RIGHT), Up(VK_CONTROL)},
       VK_CONTROL,
       {{WM_KEYDOWN, true}, {WM_KEYDOWN, true}, {WM_KEYUP, true}, {WM_KEYUP, false}}},
      {"alt f4",
       {Down(VK_MENU), Down(VK_F4), Up(VK_F4), Up(VK_MENU)},
       VK_MENU,
       {{WM_SYSKEYDOWN, true}, {WM_SYSKEYDOWN, true}, {WM_SYSKEYUP, true}, {WM_KEYUP, false}}},
      {"shift let go before the letter's own release",
       {Down(VK_SHIFT), testsupport::KeyDownEvent('A', {.Shift = true}), Up(VK_SHIFT), Up('A'),
        testsupport::KeyDownEvent('B'), Up('B')},
       VK_SHIFT,
       {{WM_KEYDOWN, true}, {WM_KEYDOWN, true}, {WM_CHAR, true}, {WM_KEYUP, false}, {WM_KEYUP, false},
        {WM_KEYDOWN, false}, {WM_CHAR, false}, {WM_KEYUP, false}},
       "Ab"},
      {"left button",
       {MouseEvent(InputEvent::Kind::ButtonDown, 5, 5), MouseEvent(InputEvent::Kind::ButtonUp, 5, 5)},
       1,
       {{WM_LBUTTONDOWN, true}, {WM_LBUTTONUP, false}}},
  };
  for (const Case& c : cases) {
    ResetMessageQueue();
    for (const InputEvent& e : c.Events) Fake->Add(PlatformClock().Now(), e);
    std::vector<Taken> taken;
    std::string typed;
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE | PM_NOYIELD)) {
      if (msg.message == WM_CHAR) typed += static_cast<char>(msg.wParam);
      if (msg.message == WM_PAINT) ValidateRect(msg.hwnd, nullptr);
      if (msg.message == WM_PAINT || msg.message == WM_MOUSEMOVE) continue;
      if (taken.empty()) {
        EXPECT_EQ(GetAsyncKeyState(c.Held), 0) << c.Name << ": every event is in";
      }
      taken.push_back({msg.message, GetKeyState(c.Held) < 0});
      TranslateMessage(&msg);
    }
    EXPECT_EQ(taken, c.Expected) << c.Name;
    EXPECT_EQ(typed, c.Typed) << c.Name;
  }
}

// Input no window takes (a modal box is up) still moves the keys on, so
// nothing stays held that was let go.
TEST_F(MessageQueueTest, KeysLetGoWhereNoWindowTakesThemAreNotHeld) {
  using testsupport::MouseEvent;
  Fake->Add(0, Down(VK_SHIFT));
  Fake->Add(0, MouseEvent(InputEvent::Kind::ButtonDown, 5, 5));
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE | PM_NOYIELD)) {
  }
  ASSERT_LT(GetKeyState(VK_SHIFT), 0);
  ASSERT_LT(GetKeyState(1), 0);
  EnableWindow(Window, FALSE);
  Fake->Add(0, Up(VK_SHIFT));
  Fake->Add(0, MouseEvent(InputEvent::Kind::ButtonUp, 5, 5));
  EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE | PM_NOYIELD));
  EXPECT_EQ(GetKeyState(VK_SHIFT), 0);
  EXPECT_EQ(GetKeyState(1), 0);
}

}  // namespace

namespace {

// A backend that resized the screen (a host's window grew) says so; the
// desktop takes the new size and every top-level window hears of it at
// once, with the size in lParam.
TEST_F(MessageQueueTest, ADisplayChangeResizesTheDesktopAndTellsEveryTopLevelWindow) {
  HWND second = CreateWindow("Recorder", "v", WS_POPUP, 0, 0, 10, 10, nullptr, 0, nullptr, nullptr);
  GetDesktopWindow();
  Fake->Screen().Resize(800, 600);
  InputEvent change;
  change.Type = InputEvent::Kind::DisplayChange;
  Fake->Add(0, change);
  MSG msg;
  PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_NOYIELD);
  std::vector<HWND> told;
  for (const Seen& s : seen) {
    if (s.Message != WM_DISPLAYCHANGE) continue;
    told.push_back(s.Window);
    EXPECT_EQ(s.LParam, MAKELPARAM(800, 600));
  }
  std::sort(told.begin(), told.end());
  std::vector<HWND> expected = {Window, second};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(told, expected);
  RECT desktop;
  GetWindowRect(GetDesktopWindow(), &desktop);
  EXPECT_EQ(desktop.right, 800);
  EXPECT_EQ(desktop.bottom, 600);
}

}  // namespace
