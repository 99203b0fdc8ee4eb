#include "platform/user/MessageQueue.h"

#include "platform/backend/Backend.h"
#include "platform/kernel/Clock.h"
#include "platform/kernel/EndSignals.h"
#include "platform/kernel/ProgramEnd.h"
#include "platform/user/Input.h"
#include "platform/user/Timers.h"
#include "platform/user/Window.h"
#include "internal/InputQueue.h"
#include "internal/PaintQueue.h"
#include "internal/TimerTable.h"
#include "internal/WindowTable.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <deque>
#include <vector>

namespace {

struct Queue {
  std::deque<MSG> Posted;
  std::deque<user_internal::QueuedInput> Input;
  bool QuitPosted = false;
  int QuitCode = 0;
  // Where SIGUSR1 goes (PostOnResetSignal).
  HWND ResetWindow = nullptr;
  UINT ResetMessage = 0;
};

Queue& Q() {
  static Queue queue;
  return queue;
}

void PumpBackend() {
  Backend& backend = PlatformBackend();
  // A script's "stop" ends the program as its close would, with status 0.
  // A scripted stop, the host's window gone, or an ending signal.
  if (backend.StopRequested() || EndSignalled()) EndProgram(0);
  if (TakeResetSignal() && Q().ResetWindow != nullptr) PostMessage(Q().ResetWindow, Q().ResetMessage, 0, 0);
  std::vector<InputEvent> events;
  backend.PumpInput(events);
  for (const InputEvent& e : events) user_internal::DeliverInput(e, Q().Input);
}

bool Matches(const MSG& m, HWND window, UINT filterMin, UINT filterMax) {
  if (window != nullptr && m.hwnd != window) return false;
  if (filterMin == 0 && filterMax == 0) return true;
  return m.message >= filterMin && m.message <= filterMax;
}

bool InRange(UINT message, UINT filterMin, UINT filterMax) {
  return (filterMin == 0 && filterMax == 0) || (message >= filterMin && message <= filterMax);
}

bool WaitsForItsWindow(const MSG& m) { return m.hwnd == nullptr && user_internal::IsKeyboardMessage(m.message); }

// Gives the keys at the front of the input queue the window that has the
// focus now; those no window may take go, their keys counted as taken.
void AimWaitingKeys(std::deque<user_internal::QueuedInput>& input) {
  while (!input.empty() && WaitsForItsWindow(input.front().Msg)) {
    if (user_internal::AimKeyboardMessage(&input.front().Msg)) return;
    user_internal::TakeKeys(input.front().Keys);
    input.pop_front();
  }
}

bool TakeFrom(std::deque<MSG>& queue, MSG* msg, HWND window, UINT filterMin, UINT filterMax, bool remove) {
  auto it = std::find_if(queue.begin(), queue.end(),
                         [&](const MSG& m) { return Matches(m, window, filterMin, filterMax); });
  if (it == queue.end()) return false;
  *msg = *it;
  if (remove) queue.erase(it);
  return true;
}

// An input message taken brings GetKeyState to the keys of its moment.
bool TakeInput(MSG* msg, HWND window, UINT filterMin, UINT filterMax, bool remove) {
  std::deque<user_internal::QueuedInput>& queue = Q().Input;
  auto it = std::find_if(queue.begin(), queue.end(), [&](const user_internal::QueuedInput& m) {
    // Keys still waiting for their window are taken once they reach the front.
    return !WaitsForItsWindow(m.Msg) && Matches(m.Msg, window, filterMin, filterMax);
  });
  if (it == queue.end()) return false;
  *msg = it->Msg;
  if (remove) {
    user_internal::TakeKeys(it->Keys);
    queue.erase(it);
  }
  return true;
}

// Looks for the next message in the order the queue hands them out.
bool Take(MSG* msg, HWND window, UINT filterMin, UINT filterMax, bool remove) {
  PumpBackend();
  Queue& q = Q();
  if (TakeFrom(q.Posted, msg, window, filterMin, filterMax, remove)) return true;
  AimWaitingKeys(q.Input);
  if (TakeInput(msg, window, filterMin, filterMax, remove)) {
    // The window under the pointer chooses its cursor as the mouse moves.
    if (remove && msg->message >= WM_MOUSEMOVE && msg->message <= WM_MBUTTONUP) {
      SendMessage(msg->hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(msg->hwnd),
                  MAKELPARAM(1, static_cast<WORD>(msg->message)));
    }
    return true;
  }
  if (q.QuitPosted && InRange(WM_QUIT, filterMin, filterMax)) {
    *msg = MSG{};
    msg->message = WM_QUIT;
    msg->wParam = static_cast<WPARAM>(q.QuitCode);
    if (remove) q.QuitPosted = false;
    return true;
  }
  if (InRange(WM_PAINT, filterMin, filterMax) && user_internal::TakePaintMessage(msg, window)) {
    return true;
  }
  if (InRange(WM_TIMER, filterMin, filterMax) && user_internal::TakeDueTimer(msg, window, remove)) {
    return true;
  }
  return false;
}

// Nothing waits: give the processor away until a timer or input is due.
void Yield() {
  std::optional<std::uint64_t> deadline = NextTimerDue();
  std::optional<std::uint64_t> input = PlatformBackend().NextInputTime();
  if (input && (!deadline || *input < *deadline)) deadline = input;
  PlatformBackend().Wait(deadline);
}

}  // namespace

BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (window != nullptr && !IsWindow(window)) return FALSE;
  MSG msg;
  msg.hwnd = window;
  msg.message = message;
  msg.wParam = wParam;
  msg.lParam = lParam;
  msg.time = static_cast<DWORD>(PlatformClock().Now());
  Q().Posted.push_back(msg);
  return TRUE;
}

LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  WNDPROC proc = GetWindowProc(window);
  if (proc == nullptr) return 0;
  return proc(window, message, wParam, lParam);
}

BOOL PeekMessage(MSG* msg, HWND window, UINT filterMin, UINT filterMax, UINT flags) {
  const bool remove = (flags & PM_REMOVE) != 0;
  if (Take(msg, window, filterMin, filterMax, remove)) return TRUE;
  if (flags & PM_NOYIELD) return FALSE;
  Yield();
  return Take(msg, window, filterMin, filterMax, remove) ? TRUE : FALSE;
}

BOOL GetMessage(MSG* msg, HWND window, UINT filterMin, UINT filterMax) {
  while (!Take(msg, window, filterMin, filterMax, true)) Yield();
  return msg->message == WM_QUIT ? FALSE : TRUE;
}

BOOL TranslateMessage(const MSG* msg) {
  if (msg == nullptr || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
  // The backend put the key's character in the scan-code byte (0 for a
  // key that makes none, or whose character comes as text of its own).
  const char c = static_cast<char>((msg->lParam >> 16) & 0xFF);
  if (c == 0) return FALSE;
  MSG charMsg = *msg;
  charMsg.message = msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
  charMsg.wParam = static_cast<unsigned char>(c);
  // The character comes straight after its key, before later input, with
  // the keys of its key.
  Q().Input.push_front(user_internal::QueuedInput{charMsg, user_internal::TakenKeys()});
  return TRUE;
}

LRESULT DispatchMessage(const MSG* msg) {
  if (msg == nullptr) return 0;
  if (msg->message == WM_TIMER && msg->lParam != 0) {
    auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
    proc(msg->hwnd, WM_TIMER, static_cast<UINT>(msg->wParam), msg->time);
    return 0;
  }
  if (msg->hwnd == nullptr) return 0;
  // The frame is valid once its WM_NCPAINT is dispatched, whatever the
  // window procedure does with it.
  if (msg->message == WM_NCPAINT) user_internal::ValidateNonClient(msg->hwnd);
  return SendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

void WaitMessage() {
  MSG msg;
  if (Take(&msg, nullptr, 0, 0, false)) return;
  Yield();
}

void PostOnResetSignal(HWND window, UINT message) {
  Q().ResetWindow = window;
  Q().ResetMessage = message;
}

void PostQuitMessage(int exitCode) {
  Q().QuitPosted = true;
  Q().QuitCode = exitCode;
}

namespace user_internal {

void QueueInput(const InputEvent& event) { DeliverInput(event, Q().Input); }

}  // namespace user_internal

void ResetMessageQueue() {
  Q() = Queue{};
  user_internal::ResetTimers();
  user_internal::ResetPaint();
}
