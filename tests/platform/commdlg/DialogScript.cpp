/*
 * Plays a list of steps against a modal dialog whose own loop holds the test's thread. StartSteps
 * turns the collected steps into timed callbacks before the dialog opens, and each one then gets
 * the active window. The input helpers all end in Add, which queues events on the fake backend at
 * the current clock time, so a step that looks at what a click or key did should come after the
 * one that sent it.
 */
#include "tests/platform/commdlg/DialogScript.h"

#include "platform/backend/Framebuffer.h"
#include "platform/gdi/Objects.h"
#include "platform/kernel/Clock.h"
#include "platform/user/Controls.h"
#include "platform/user/Dialog.h"
#include "platform/user/Input.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/Timers.h"
#include "platform/user/Window.h"

namespace commdlgtest {

void ScriptedDialogFixture::SetUp() {
  PlatformFixture::SetUp();
  ResetDialogTemplates();
  ScreenFramebuffer().Resize(640, 480);
  WNDCLASS wc;
  wc.lpfnWndProc = DefWindowProc;
  wc.lpszClassName = "DialogOwner";
  RegisterClass(wc);
  Owner = CreateWindow("DialogOwner", "", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, nullptr, 0, nullptr, nullptr);
}

void ScriptedDialogFixture::TearDown() {
  // Pending steps capture this fixture, so they go before it is torn down.
  testsupport::DropModalSteps();
  PlatformFixture::TearDown();
}

void ScriptedDialogFixture::StartSteps() {
  // The steps of an earlier dialog that ended before they were due go.
  testsupport::DropModalSteps();
  next_ = 0;
  const std::uint64_t start = PlatformClock().Now();
  std::uint64_t at = start;
  for (Step& step : steps_) {
    // Due times add up from now: three steps fall at 100, 200 and 300 ms.
    at += STEP_INTERVAL_MS;
    testsupport::StepAt(at, [this, step = std::move(step)](HWND active) {
      ++next_;
      step(active);
    });
  }
  // The callables were moved out above; clearing lets the same test collect steps for another
  // dialog.
  steps_.clear();
}

void ScriptedDialogFixture::Add(InputEvent event) { Fake->Add(PlatformClock().Now(), event); }

void ScriptedDialogFixture::Type(const std::string& text) {
  for (const InputEvent& e : testsupport::TextEvents(text)) Add(e);
}

void ScriptedDialogFixture::Key(int virtualKey) {
  Add(testsupport::KeyDownEvent(virtualKey));
  Add(testsupport::KeyUpEvent(virtualKey));
}

void ScriptedDialogFixture::AltKey(int virtualKey) {
  // Alt travels as a modifier on the key's own events; no separate Alt press is queued, unlike
  // Shift in ShiftKey.
  Add(testsupport::KeyDownEvent(virtualKey, {.Alt = true}));
  Add(testsupport::KeyUpEvent(virtualKey, {.Alt = true}));
}

void ScriptedDialogFixture::ShiftKey(int virtualKey) {
  Add(testsupport::KeyDownEvent(VK_SHIFT));
  Key(virtualKey);
  Add(testsupport::KeyUpEvent(VK_SHIFT));
}

void ScriptedDialogFixture::Click(HWND control, int x, int y) {
  POINT p{x, y};
  ClientToScreen(control, &p);
  Add(testsupport::MouseEvent(InputEvent::Kind::ButtonDown, p.x, p.y));
  Add(testsupport::MouseEvent(InputEvent::Kind::ButtonUp, p.x, p.y));
}

void ScriptedDialogFixture::DoubleClick(HWND control, int x, int y) {
  Click(control, x, y);
  Click(control, x, y);
}

std::vector<std::string> ScriptedDialogFixture::Lines(HWND list) const {
  std::vector<std::string> lines;
  const LRESULT count = SendMessage(list, LB_GETCOUNT, 0, 0);
  // An error count of -1 skips the loop and gives an empty list.
  for (LRESULT i = 0; i < count; ++i) {
    char buffer[512] = {};
    SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buffer));
    lines.push_back(buffer);
  }
  return lines;
}

}  // namespace commdlgtest
