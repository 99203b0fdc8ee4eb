/*
 * Makes windows of one recording class, acts on them by calls or scripted input, and checks the
 * messages, handles, rectangles, activation and focus that result. The window procedure adds each
 * message to a shared list before default processing, except that it answers WM_CREATE itself with
 * a result the test can set. Tests clear the list once their windows stand, so that it holds only
 * what the step under test caused. Scripted events are added to the fake input first and reach the
 * windows when the queue is drained.
 */
#include "platform/user/Window.h"

#include "platform/user/Input.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/WindowPlacement.h"
#include "tests/support/PlatformFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// The parameters are kept as raw numbers. Where LParam is a pointer, as with WM_CREATE, it is good
// only during the message and must not be followed later.
struct Seen {
  HWND Window;
  UINT Message;
  WPARAM WParam;
  LPARAM LParam;
};
std::vector<Seen> seen;
// What the window procedure answers to WM_CREATE: 0 lets the window be made, -1 makes CreateWindow
// fail. SetUp puts it back to 0.
LRESULT createResult = 0;
// Copied out during WM_CREATE, since the CREATESTRUCT it comes from need not outlive that message.
void* createParam = nullptr;

// Recording comes before the default handling, so a message that the handling itself sends stands
// after the one that caused it.
LRESULT RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  seen.push_back({window, message, wParam, lParam});
  if (message == WM_CREATE) {
    createParam = reinterpret_cast<const CREATESTRUCT*>(lParam)->lpCreateParams;
    return createResult;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

// Order and repeats are kept, so callers can compare whole sequences or count one message. It
// compares handle values only and so works for destroyed windows too.
std::vector<UINT> MessagesOf(HWND window) {
  std::vector<UINT> result;
  for (const Seen& s : seen) {
    if (s.Window == window) result.push_back(s.Message);
  }
  return result;
}

void DispatchAll() {
  MSG msg;
  // PeekMessage returns false on an empty queue, which ends the loop; GetMessage would wait for
  // more.
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE | PM_NOYIELD)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
}

class WindowTest : public testsupport::PlatformFixture {
 protected:
  void SetUp() override {
    PlatformFixture::SetUp();
    seen.clear();
    createResult = 0;
    WNDCLASS wc;
    wc.lpfnWndProc = RecordingProc;
    wc.lpszClassName = "Recorder";
    ASSERT_TRUE(RegisterClass(wc));
  }
  HWND Make(DWORD style, HWND parent = nullptr, int x = 0, int y = 0, int w = 100, int h = 100,
            int id = 0) {
    // The class was registered as "Recorder", so each use also relies on class names being matched
    // without regard to case.
    return CreateWindow("recorder", "t", style, x, y, w, h, parent, id, nullptr, nullptr);
  }
};

TEST_F(WindowTest, CreateSendsCreateWithItsParametersAndMinusOneAborts) {
  int token = 0;
  HWND w = CreateWindow("RECORDER", "title", WS_POPUP, 1, 2, 3, 4, nullptr, 0, nullptr, &token);
  ASSERT_NE(w, nullptr);
  // Making a hidden window sends WM_CREATE and nothing else to its procedure.
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].Message, WM_CREATE);
  EXPECT_EQ(createParam, &token);
  EXPECT_EQ(GetWindowTitle(w), "title");

  // The refused window must leave nothing behind: the count stays at 1, the window made above.
  createResult = -1;
  EXPECT_EQ(Make(WS_POPUP), nullptr);
  EXPECT_EQ(CountTopLevelWindows(), 1);
  EXPECT_EQ(CreateWindow("NoSuchClass", "", 0, 0, 0, 1, 1, nullptr, 0, nullptr, nullptr), nullptr);
}

TEST_F(WindowTest, DestroyGoesToTheParentFirstThenTheChildren) {
  HWND parent = Make(WS_POPUP);
  HWND child = Make(WS_CHILD, parent, 0, 0, 10, 10, 5);
  EXPECT_EQ(GetDlgItem(parent, 5), child);
  seen.clear();
  EXPECT_TRUE(DestroyWindow(parent));
  std::vector<std::pair<HWND, UINT>> order;
  // Only the two destruction messages are compared, so others sent on the way do not matter. The
  // parent gets WM_DESTROY while its child still exists, and WM_NCDESTROY once the child has had
  // both of its own.
  for (const Seen& s : seen) {
    if (s.Message == WM_DESTROY || s.Message == WM_NCDESTROY) order.emplace_back(s.Window, s.Message);
  }
  EXPECT_EQ(order, (std::vector<std::pair<HWND, UINT>>{
                       {parent, WM_DESTROY}, {child, WM_DESTROY}, {child, WM_NCDESTROY}, {parent, WM_NCDESTROY}}));
  EXPECT_FALSE(IsWindow(parent));
  EXPECT_FALSE(IsWindow(child));
}

TEST_F(WindowTest, StaleHandlesAreRefusedAndNeverNameANewWindow) {
  HWND old = Make(WS_POPUP);
  DestroyWindow(old);
  HWND fresh = Make(WS_POPUP);  // takes the same slot
  // The slot is used again but the handle differs, so a handle must carry more than its slot.
  // Otherwise the calls below on the old handle would act on the new window.
  EXPECT_NE(old, fresh);
  EXPECT_FALSE(DestroyWindow(old));
  EXPECT_FALSE(PostMessage(old, WM_USER, 0, 0));
  EXPECT_EQ(SendMessage(old, WM_USER, 0, 0), 0);
  EXPECT_FALSE(MoveWindow(old, 0, 0, 1, 1, TRUE));
  EXPECT_FALSE(IsWindow(HandleFromNumber<HWND>(0xDEAD0001)));
  EXPECT_TRUE(IsWindow(fresh));
}

TEST_F(WindowTest, AltF4AsksTheWindowToCloseAndDefaultProcessingDestroysIt) {
  HWND w = Make(WS_POPUP);
  ShowWindow(w, SW_SHOW);
  InputEvent alt;
  alt.VirtualKey = VK_MENU;
  InputEvent f4;
  f4.VirtualKey = VK_F4;
  // Both events are due at time 0 and must arrive in the order added: F4 is a system key only if
  // Alt is already down.
  Fake->Add(0, alt);
  Fake->Add(0, f4);
  DispatchAll();
  // Each message leads to the next: the key gives WM_SYSKEYDOWN, whose default handling leads to
  // WM_SYSCOMMAND, then WM_CLOSE, and at last the destruction.
  const std::vector<UINT> messages = MessagesOf(w);
  auto has = [&](UINT m) { return std::find(messages.begin(), messages.end(), m) != messages.end(); };
  EXPECT_TRUE(has(WM_SYSKEYDOWN));
  EXPECT_TRUE(has(WM_SYSCOMMAND));
  EXPECT_TRUE(has(WM_CLOSE));
  EXPECT_FALSE(IsWindow(w));
}

TEST_F(WindowTest, KeysGoToTheFocusAndMouseToTheWindowUnderTheCursorInClientCoordinates) {
  HWND back = Make(WS_POPUP | WS_VISIBLE, nullptr, 0, 0, 200, 200);
  HWND front = Make(WS_POPUP | WS_VISIBLE, nullptr, 50, 50, 50, 50);
  HWND child = Make(WS_CHILD | WS_VISIBLE, front, 10, 10, 20, 20);
  // The key must go to this window although another one lies above it and was made later.
  SetFocus(back);
  seen.clear();
  InputEvent key;
  key.VirtualKey = 'Q';
  InputEvent click;
  click.Type = InputEvent::Kind::ButtonDown;
  // The child's corner is at 50 + 10 = 60 both ways on the screen, so the click at (65, 62) is (5,
  // 2) in its client coordinates.
  click.X = 65;
  click.Y = 62;
  InputEvent move;
  move.Type = InputEvent::Kind::MouseMove;
  move.X = 5;
  move.Y = 6;
  Fake->Add(0, key);
  Fake->Add(0, click);
  Fake->Add(0, move);
  DispatchAll();

  ASSERT_FALSE(MessagesOf(back).empty());
  // Only the first message is compared, because the mouse move to (5, 6), which lies outside the
  // front window, comes to this one as well.
  EXPECT_EQ(MessagesOf(back)[0], WM_KEYDOWN);
  // The window under the pointer is asked for its cursor first.
  ASSERT_EQ(MessagesOf(child), (std::vector<UINT>{WM_SETCURSOR, WM_LBUTTONDOWN}));
  for (const Seen& s : seen) {
    if (s.Message == WM_LBUTTONDOWN) {
      EXPECT_EQ(LOWORD(s.LParam), 5);
      EXPECT_EQ(HIWORD(s.LParam), 2);
      EXPECT_EQ(s.WParam & MK_LBUTTON, MK_LBUTTON);
    }
    if (s.Message == WM_MOUSEMOVE) {
      EXPECT_EQ(s.Window, back);
    }
  }
  POINT cursor;
  GetCursorPos(&cursor);
  EXPECT_EQ(cursor, (POINT{5, 6}));
}

TEST_F(WindowTest, PlacementOfChildrenIsRelativeToTheParent) {
  HWND parent = Make(WS_POPUP, nullptr, 100, 50, 300, 200);
  HWND child = Make(WS_CHILD, parent, 10, 20, 30, 40);
  RECT r;
  ASSERT_TRUE(GetWindowRect(child, &r));
  // The parent's corner (100, 50) plus the child's offset (10, 20) gives (110, 70), and the size
  // 30 by 40 gives the far corner. After the parent moves to (0, 0) the offset is unchanged.
  EXPECT_EQ(r, (RECT{110, 70, 140, 110}));
  ASSERT_TRUE(GetClientRect(child, &r));
  EXPECT_EQ(r, (RECT{0, 0, 30, 40}));
  MoveWindow(parent, 0, 0, 640, 480, TRUE);
  GetWindowRect(child, &r);
  EXPECT_EQ(r, (RECT{10, 20, 40, 60}));
  // A child counts as visible only when both it and its parent are shown, so showing the parent
  // alone is not enough.
  EXPECT_FALSE(IsWindowVisible(child));
  ShowWindow(parent, SW_SHOW);
  EXPECT_FALSE(IsWindowVisible(child));
  ShowWindow(child, SW_SHOW);
  EXPECT_TRUE(IsWindowVisible(child));
}

// Which calls activate: two top-level windows over each other, "front"
// active with the focus on its child, "back" below it (shown or hidden),
// and one call on them.
TEST_F(WindowTest, WhichPlacementCallsActivateAndWhereTheFocusGoes) {
  struct Windows {
    HWND Front, Back, BackChild;
  };
  // Activation and order are expected separately, since a call can raise a window without
  // activating it.
  struct Case {
    const char* Name;
    bool BackShown;
    std::function<void(const Windows&)> Call;
    bool BackActive;  // else front stays active
    bool BackOnTop;
  };
  constexpr UINT STILL = SWP_NOMOVE | SWP_NOSIZE;
  // Activating a window also raises it, so even HWND_BOTTOM leaves it on top unless SWP_NOACTIVATE
  // is given. A hidden window is neither activated nor found by a point. With STILL the zeros for
  // place and size are ignored.
  const Case cases[] = {
      {"SetWindowPos topmost", true,
       [](const Windows& w) { SetWindowPos(w.Back, HWND_TOPMOST, 0, 0, 0, 0, STILL); }, true, true},
      {"SetWindowPos topmost, no activate", true,
       [](const Windows& w) { SetWindowPos(w.Back, HWND_TOPMOST, 0, 0, 0, 0, STILL | SWP_NOACTIVATE); }, false, true},
      {"SetWindowPos no z-order", true,
       [](const Windows& w) { SetWindowPos(w.Back, nullptr, 0, 0, 0, 0, STILL | SWP_NOZORDER); }, true, true},
      {"SetWindowPos bottom", true,
       [](const Windows& w) { SetWindowPos(w.Back, HWND_BOTTOM, 0, 0, 0, 0, STILL); }, true, true},
      {"SetWindowPos move, no activate", true,
       [](const Windows& w) { SetWindowPos(w.Back, nullptr, 5, 5, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE); },
       false, false},
      {"SetWindowPos on a hidden window", false,
       [](const Windows& w) { SetWindowPos(w.Back, HWND_TOP, 0, 0, 0, 0, STILL); }, false, false},
      {"SetWindowPos show", false,
       [](const Windows& w) { SetWindowPos(w.Back, nullptr, 0, 0, 0, 0, STILL | SWP_NOZORDER | SWP_SHOWWINDOW); },
       true, true},
      {"SetWindowPos show, no activate", false,
       [](const Windows& w) { SetWindowPos(w.Back, HWND_TOP, 0, 0, 0, 0, STILL | SWP_SHOWWINDOW | SWP_NOACTIVATE); },
       false, true},
      {"SetWindowPos hides the active one", true,
       [](const Windows& w) { SetWindowPos(w.Front, nullptr, 0, 0, 0, 0, STILL | SWP_NOZORDER | SWP_HIDEWINDOW); },
       true, true},
      {"SW_SHOW", false, [](const Windows& w) { ShowWindow(w.Back, SW_SHOW); }, true, true},
      {"SW_SHOW of a shown window", true, [](const Windows& w) { ShowWindow(w.Back, SW_SHOW); }, true, true},
      {"SW_SHOWNORMAL", false, [](const Windows& w) { ShowWindow(w.Back, SW_SHOWNORMAL); }, true, true},
      {"SW_RESTORE", false, [](const Windows& w) { ShowWindow(w.Back, SW_RESTORE); }, true, true},
      {"SW_SHOWNA", false, [](const Windows& w) { ShowWindow(w.Back, SW_SHOWNA); }, false, false},
      {"SW_SHOWNOACTIVATE", false, [](const Windows& w) { ShowWindow(w.Back, SW_SHOWNOACTIVATE); }, false, false},
      {"SW_SHOWMINNOACTIVE", false, [](const Windows& w) { ShowWindow(w.Back, SW_SHOWMINNOACTIVE); }, false, false},
      {"SW_HIDE of the active one", true, [](const Windows& w) { ShowWindow(w.Front, SW_HIDE); }, true, true},
      {"SW_MINIMIZE of the active one", true, [](const Windows& w) { ShowWindow(w.Front, SW_MINIMIZE); }, true, true},
      {"SW_HIDE of another", true, [](const Windows& w) { ShowWindow(w.Back, SW_HIDE); }, false, false},
      {"BringWindowToTop", true, [](const Windows& w) { BringWindowToTop(w.Back); }, true, true},
      {"BringWindowToTop of a child", true, [](const Windows& w) { BringWindowToTop(w.BackChild); }, true, true},
      {"MoveWindow", true, [](const Windows& w) { MoveWindow(w.Back, 0, 0, 100, 100, TRUE); }, false, false},
      {"SetActiveWindow", true, [](const Windows& w) { SetActiveWindow(w.Back); }, true, true},
  };
  for (const Case& c : cases) {
    // No case destroys its windows, so each one has its own SetUp and TearDown to keep them out of
    // the next.
    SetUp();
    // Both top-level windows cover 0 to 99 each way and the later one lies above. The children
    // fill only the corner of 10 by 10, so the point (50, 50) used below finds a top-level window.
    HWND back = Make(WS_POPUP | (c.BackShown ? WS_VISIBLE : 0));
    HWND backChild = Make(WS_CHILD | WS_VISIBLE, back, 0, 0, 10, 10, 1);
    HWND front = Make(WS_POPUP | WS_VISIBLE);
    HWND frontChild = Make(WS_CHILD | WS_VISIBLE, front, 0, 0, 10, 10, 1);
    // The order matters: activating a window gives it the focus, so the child is focused
    // afterwards.
    SetActiveWindow(front);
    SetFocus(frontChild);
    // Drops the activation messages of the preparation, which would spoil the count of
    // WM_ACTIVATE.
    seen.clear();
    c.Call(Windows{front, back, backChild});
    HWND active = c.BackActive ? back : front;
    EXPECT_EQ(GetActiveWindow(), active) << c.Name;
    // The active window has the focus, or keeps it in its child.
    EXPECT_EQ(GetFocus(), c.BackActive ? back : frontChild) << c.Name;
    HWND top = WindowFromPoint(POINT{50, 50});
    EXPECT_EQ(top, c.BackOnTop ? back : front) << c.Name;
    // The window that lost the activation heard of it.
    const std::vector<UINT> frontMessages = MessagesOf(front);
    EXPECT_EQ(std::count(frontMessages.begin(), frontMessages.end(), WM_ACTIVATE), c.BackActive ? 1 : 0) << c.Name;
    TearDown();
  }
}

}  // namespace
