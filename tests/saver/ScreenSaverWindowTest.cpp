/*
 * Checks the saver window by itself: how it is created, which input makes it ask for the end, and
 * how it answers system commands. Messages are sent straight to the window, and the end requests
 * it raises are then counted in the message queue. The cursor has to be placed before the window
 * is created, since later moves are judged against the position noted then.
 */
#include "saver/ScreenSaverWindow.h"

#include "platform/user/Input.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/WindowPlacement.h"
#include "tests/support/ShowFixture.h"

#include <gtest/gtest.h>

namespace {

// A class name of its own lets the test look up the registered window class.
class ProbeSaverWindow : public ScreenSaverWindow {
 public:
  ProbeSaverWindow() : ScreenSaverWindow(nullptr, "Probe") {}
  const char* GetClassName() override { return "ProbeSaverClass"; }
};

class ScreenSaverWindowTest : public testsupport::ShowFixture {
 protected:
  // Takes the requests out of the queue while counting, so each call reports only those since the
  // last one. Other messages stay queued.
  int RequestsQueued() {
    int requests = 0;
    MSG msg;
    while (PeekMessage(&msg, nullptr, WM_REQUESTEND, WM_REQUESTEND, PM_REMOVE | PM_NOYIELD)) ++requests;
    return requests;
  }
};

TEST_F(ScreenSaverWindowTest, CoversTheScreenAndNotesTheCursorWhereItStarted) {
  SetCursorPos(100, 50);
  ProbeSaverWindow window;
  ASSERT_TRUE(window.Create());
  RECT r;
  GetWindowRect(window.HWindow, &r);
  EXPECT_EQ(r, (RECT{0, 0, 640, 480}));
  EXPECT_EQ(window.StartCursorPos, (POINT{100, 50}));
  // Of the three bits only WS_POPUP may be set: after Create the window has no caption and is not
  // visible yet.
  EXPECT_EQ(GetWindowStyle(window.HWindow) & (WS_POPUP | WS_VISIBLE | WS_CAPTION), WS_POPUP);
  WNDCLASS wc;
  ASSERT_TRUE(GetClassInfo(nullptr, "ProbeSaverClass", &wc));
  EXPECT_EQ(wc.style, CS_SAVEBITS);
}

TEST_F(ScreenSaverWindowTest, KeyAndButtonPressesAndRealMovesAskToEnd) {
  struct Step {
    UINT Message;
    WPARAM WParam;
    LPARAM LParam;
    int Requests;
  };
  const LPARAM start = MAKELPARAM(100, 50);
  // The steps share one window and their order matters: the move to (101, 50) uses up the one
  // swallowed move, so the later move to (5, 5) asks to end.
  const Step steps[] = {
      {WM_MOUSEMOVE, 0, start, 0},               // shown under a still cursor
      {WM_KEYUP, 'A', 0, 0},                     // releases count for nothing
      {WM_CHAR, 'a', 0, 0},
      {WM_LBUTTONUP, 0, start, 0},
      {WM_MOUSEMOVE, 0, MAKELPARAM(101, 50), 0},  // the first real move is swallowed
      {WM_MOUSEMOVE, 0, start, 0},               // back on the start point: nothing
      {WM_MOUSEMOVE, 0, MAKELPARAM(5, 5), 1},
      {WM_KEYDOWN, 'A', 0, 1},
      {WM_KEYDOWN, 'A', 1 << 30, 1},             // every repeat asks again
      {WM_SYSKEYDOWN, VK_MENU, KEY_CONTEXT_ALT, 1},
      {WM_LBUTTONDOWN, 0, start, 1},
      {WM_RBUTTONDOWN, 0, start, 1},
      {WM_MBUTTONDOWN, 0, start, 1},
  };
  SetCursorPos(100, 50);
  ProbeSaverWindow window;
  ASSERT_TRUE(window.Create());
  // Empties the queue, so that requests from creation are not counted for the first step.
  RequestsQueued();
  int i = 0;
  for (const Step& s : steps) {
    SendMessage(window.HWindow, s.Message, s.WParam, s.LParam);
    EXPECT_EQ(RequestsQueued(), s.Requests) << "step " << i;
    ++i;
  }
}

TEST_F(ScreenSaverWindowTest, AScreenSaveRequestIsAnsweredAndOtherCommandsGoOn) {
  ProbeSaverWindow window;
  ASSERT_TRUE(window.Create());
  // The system uses the low four bits of the command itself, so 0, 5, 10 and 15 must all count as
  // the same request.
  for (WPARAM low = 0; low < 16; low += 5) {
    EXPECT_EQ(SendMessage(window.HWindow, WM_SYSCOMMAND, SC_SCREENSAVE | low, 0), 1);
  }
  EXPECT_TRUE(IsWindow(window.HWindow));
  SendMessage(window.HWindow, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_FALSE(IsWindow(window.HWindow));
}

}  // namespace
