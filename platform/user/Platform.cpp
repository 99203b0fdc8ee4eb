/*
 * Brings the user layer up and puts it back to a fresh state. InitPlatform installs the clock, the
 * timer quantum and the backend in turn, stopping at the first that fails, and only then does what
 * needs a screen: placing the pointer and registering the control classes. Windows left open are
 * destroyed through a handler run at the program's end. ResetUser clears the state of windows,
 * dialogs, messages and input but keeps the clock and the backend.
 */
#include "platform/user/Platform.h"

#include "platform/backend/Backend.h"
#include "platform/backend/Framebuffer.h"
#include "platform/backend/InputScript.h"
#include "platform/user/Controls.h"
#include "platform/user/Input.h"
#include "platform/user/MessageQueue.h"
#include "internal/DialogInternal.h"
#include "internal/InputQueue.h"
#include "internal/WindowTable.h"
#include "platform/backend/BackendFactory.h"
#include "platform/kernel/Clock.h"
#include "platform/kernel/ProgramEnd.h"
#include "platform/kernel/RunTimeError.h"
#include "platform/user/MessageBox.h"
#include "platform/user/Scale.h"
#include "platform/user/Timers.h"
#include "platform/user/WindowList.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Unset or empty means 55 ms.
bool ReadQuantum(std::string* error) {
  const char* text = std::getenv("GLIMMER_TIMER_QUANTUM");
  if (text == nullptr || *text == 0) {
    SetTimerQuantum(55);
    return true;
  }
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  // Text after the number is refused, so "50ms" fails at the m. A number too big for long comes
  // back at the limit of long and fails the range check.
  if (*end != 0 || value < 1 || value > 1000) {
    *error = std::string("GLIMMER_TIMER_QUANTUM must be a number of milliseconds from 1 to 1000, not \"") +
             text + "\"";
    return false;
  }
  SetTimerQuantum(static_cast<UINT>(value));
  return true;
}

bool ReadBackend(const PlatformOptions& options, std::string* error) {
  BackendOptions backendOptions;
  backendOptions.SaverRun = options.SaverRun;
  backendOptions.Host = options.Host;
  backendOptions.Layer = options.Layer;
  backendOptions.ScreenSizeKnown = options.ScreenSizeKnown;
  std::unique_ptr<Backend> backend = MakeBackendFromEnvironment(backendOptions, error);
  if (!backend) return false;
  // The scale is read before the move, which leaves the local pointer null.
  SetUiScale(backend->UiScale());
  SetBackend(std::move(backend));
  return true;
}

// Whatever window is left when the program ends goes, topmost first, so
// that every window procedure sees its WM_DESTROY.
void DestroyRemainingWindows() {
  // Works on a copy, since destroying windows changes the table.
  const std::vector<HWND> windows = user_internal::TopLevelWindows();
  for (auto it = windows.rbegin(); it != windows.rend(); ++it) DestroyWindow(*it);
}

}  // namespace

bool InitPlatform(const PlatformOptions& options, std::string* error) {
  std::string ignored;
  // Gives the steps below somewhere to write when the caller wants no message.
  if (error == nullptr) error = &ignored;
  std::unique_ptr<Clock> clock = MakeClockFromEnvironment(error);
  if (!clock) return false;
  SetClock(std::move(clock));
  if (!ReadQuantum(error) || !ReadBackend(options, error)) return false;
  AtProgramEnd(EndStage::Windows, DestroyRemainingWindows);
  // Where a display exists, a fatal error is shown before the program ends.
  if (std::string(PlatformBackend().Name()) == "sdl") {
    SetRunTimeErrorHandler([](int, const std::string& text) { MessageBox(nullptr, text.c_str(), "Glimmer", MB_OK); });
  }
  // The pointer starts in the middle of the screen.
  const Framebuffer& screen = ScreenFramebuffer();
  // Needs the backend's framebuffer, so it must follow ReadBackend.
  SetCursorPos(screen.Width() / 2, screen.Height() / 2);
  RegisterControlClasses();
  SetWindowListWriter(DescribeWindows);
  return true;
}

void ResetUser() {
  user_internal::ResetWindows();
  user_internal::ResetDialogs();
  user_internal::ForgetDesktop();
  ResetMessageQueue();
  user_internal::ResetInputState();
  // The scale becomes 1 whatever the backend chose. The control classes went with the windows and
  // are registered again.
  SetUiScale(1);
  RegisterControlClasses();
  SetWindowListWriter(DescribeWindows);
}
