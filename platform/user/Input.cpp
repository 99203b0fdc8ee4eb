#include "platform/user/Input.h"

#include "platform/backend/Backend.h"
#include "platform/backend/Framebuffer.h"
#include "platform/kernel/Clock.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/Paint.h"
#include "platform/user/Window.h"
#include "internal/InputQueue.h"
#include "internal/NonClient.h"
#include "internal/WindowTable.h"

#include <cstdlib>
#include <vector>

namespace {

constexpr UINT DOUBLE_CLICK_TIME = 500;  // ms, as Windows 3.1 set it
constexpr int DOUBLE_CLICK_DISTANCE = 2;  // pixels the pointer may move between the clicks

// The last left press, so the next one can be told a double click.
struct LastPress {
  HWND Window = nullptr;
  LRESULT Hit = HTNOWHERE;
  POINT At;
  std::uint64_t Time = 0;
  bool Valid = false;
};

struct InputState {
  POINT Cursor;
  // As the backend reported them, up to the last input it gave.
  user_internal::KeyStates Down;
  // As of the input message taken from the queue last.
  user_internal::KeyStates Taken;
  HWND Capture = nullptr;
  LastPress Press;
};

InputState& S() {
  static InputState state;
  return state;
}

bool Contains(const RECT& r, POINT p) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

HWND ChildFromPoint(HWND window, POINT screen) {
  user_internal::WindowRecord* record = user_internal::FindWindowRecord(window);
  if (record == nullptr) return window;
  // Children lie in the client area; a point on the frame is the window's own.
  if (!Contains(user_internal::ClientScreenRect(window), screen)) return window;
  HWND seeThrough = nullptr;
  for (auto it = record->Children.rbegin(); it != record->Children.rend(); ++it) {
    RECT r;
    if (IsWindowVisible(*it) && GetWindowRect(*it, &r) && Contains(r, screen)) {
      // A group box takes the click only where no other control lies.
      if (user_internal::IsSeeThrough(*it)) {
        if (seeThrough == nullptr) seeThrough = *it;
        continue;
      }
      return ChildFromPoint(*it, screen);
    }
  }
  return seeThrough ? seeThrough : window;
}

WPARAM MouseKeyState() {
  const InputState& s = S();
  WPARAM state = 0;
  if (s.Down[1]) state |= MK_LBUTTON;
  if (s.Down[2]) state |= MK_RBUTTON;
  if (s.Down[4]) state |= MK_MBUTTON;
  if (s.Down[VK_SHIFT]) state |= MK_SHIFT;
  if (s.Down[VK_CONTROL]) state |= MK_CONTROL;
  return state;
}

// The virtual-key numbers of the mouse buttons, so GetKeyState covers them.
int ButtonKey(InputEvent::Button b) {
  switch (b) {
    case InputEvent::Button::Left: return 1;
    case InputEvent::Button::Right: return 2;
    case InputEvent::Button::Middle: return 4;
  }
  return 1;
}

UINT ButtonMessage(InputEvent::Button b, bool down) {
  switch (b) {
    case InputEvent::Button::Left: return down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
    case InputEvent::Button::Right: return down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
    case InputEvent::Button::Middle: return down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
  }
  return WM_LBUTTONDOWN;
}

// What part of window a screen point is on; windows without a frame or
// caption are client area all over, as they were before frames existed.
LRESULT HitTest(HWND window, POINT screen) {
  if (window == nullptr || !user_internal::HasNonClient(GetWindowStyle(window))) return HTCLIENT;
  const LRESULT hit = SendMessage(window, WM_NCHITTEST, 0,
                                  MAKELPARAM(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y)));
  return hit == HTNOWHERE ? HTCLIENT : hit;
}

bool WantsDoubleClicks(HWND window) {
  WNDCLASS wc;
  return GetWindowClass(window, &wc) && (wc.style & CS_DBLCLKS);
}

// A left press is a double click when it follows another on the same window
// and part within the double-click time, close to where that one was. The
// press after a double click starts afresh.
bool IsDoubleClick(HWND window, LRESULT hit, DWORD time) {
  InputState& s = S();
  LastPress& last = s.Press;
  const bool isDouble = last.Valid && last.Window == window && last.Hit == hit &&
                        time - last.Time <= DOUBLE_CLICK_TIME &&
                        std::abs(s.Cursor.x - last.At.x) <= DOUBLE_CLICK_DISTANCE &&
                        std::abs(s.Cursor.y - last.At.y) <= DOUBLE_CLICK_DISTANCE;
  if (isDouble) {
    last.Valid = false;
  } else {
    last = LastPress{window, hit, s.Cursor, time, true};
  }
  return isDouble;
}

HWND KeyboardTarget() {
  HWND focus = GetFocus();
  if (IsWindow(focus)) return focus;
  HWND active = GetActiveWindow();
  return IsWindow(active) ? active : nullptr;
}

}  // namespace

BOOL GetCursorPos(POINT* point) {
  if (point == nullptr) return FALSE;
  *point = S().Cursor;
  return TRUE;
}

BOOL SetCursorPos(int x, int y) {
  S().Cursor = POINT{x, y};
  return TRUE;
}

namespace {

short KeyStateIn(const user_internal::KeyStates& keys, int virtualKey) {
  if (virtualKey < 0 || virtualKey > 255) return 0;
  return keys[static_cast<std::size_t>(virtualKey)] ? static_cast<short>(0x8000) : 0;
}

}  // namespace

short GetKeyState(int virtualKey) { return KeyStateIn(S().Taken, virtualKey); }

short GetAsyncKeyState(int virtualKey) { return KeyStateIn(S().Down, virtualKey); }

HWND WindowFromPoint(POINT point) {
  const auto& top = user_internal::TopLevelWindows();
  for (auto it = top.rbegin(); it != top.rend(); ++it) {
    RECT r;
    if (IsWindowVisible(*it) && GetWindowRect(*it, &r) && Contains(r, point)) {
      return ChildFromPoint(*it, point);
    }
  }
  return nullptr;
}

BOOL ScreenToClient(HWND window, POINT* point) {
  if (point == nullptr || !IsWindow(window)) return FALSE;
  const RECT r = user_internal::ClientScreenRect(window);
  point->x -= r.left;
  point->y -= r.top;
  return TRUE;
}

BOOL ClientToScreen(HWND window, POINT* point) {
  if (point == nullptr || !IsWindow(window)) return FALSE;
  const RECT r = user_internal::ClientScreenRect(window);
  point->x += r.left;
  point->y += r.top;
  return TRUE;
}

HWND SetCapture(HWND window) {
  HWND old = S().Capture;
  S().Capture = IsWindow(window) ? window : nullptr;
  return IsWindow(old) ? old : nullptr;
}

BOOL ReleaseCapture() {
  S().Capture = nullptr;
  return TRUE;
}

HWND GetCapture() { return IsWindow(S().Capture) ? S().Capture : nullptr; }

UINT GetDoubleClickTime() { return DOUBLE_CLICK_TIME; }

namespace user_internal {

void DeliverInput(const InputEvent& event, std::deque<QueuedInput>& inputQueue) {
  InputState& s = S();
  MSG msg;
  msg.time = static_cast<DWORD>(PlatformClock().Now());
  switch (event.Type) {
    case InputEvent::Kind::KeyDown:
    case InputEvent::Kind::KeyUp: {
      const bool down = event.Type == InputEvent::Kind::KeyDown;
      const int vk = event.VirtualKey & 0xFF;
      const bool wasDown = s.Down[static_cast<std::size_t>(vk)];
      s.Down.set(static_cast<std::size_t>(vk), down);
      const bool alt = event.AltDown || s.Down[VK_MENU];
      const bool system = alt && !s.Down[VK_CONTROL];
      // The key goes to the focus it finds when it is taken from the queue.
      msg.hwnd = nullptr;
      msg.message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
      msg.wParam = static_cast<WPARAM>(vk);
      // Repeat count 1; the scan-code byte carries the character the key
      // makes (0 for none), which TranslateMessage turns into WM_CHAR.
      const char32_t ascii = event.Character < 0x80 ? event.Character : 0;
      LPARAM lParam = 1 | (static_cast<LPARAM>(ascii) << 16);
      if (system) lParam |= KEY_CONTEXT_ALT;
      if (wasDown) lParam |= LPARAM{1} << 30;
      if (!down) lParam |= (LPARAM{1} << 30) | (LPARAM{1} << 31);
      msg.lParam = lParam;
      break;
    }
    case InputEvent::Kind::Activation:
      // Every top-level window of the program hears of it, at once.
      for (HWND top : std::vector<HWND>(user_internal::TopLevelWindows())) {
        if (IsWindow(top)) SendMessage(top, WM_ACTIVATEAPP, event.Command != 0 ? 1 : 0, 0);
      }
      return;
    case InputEvent::Kind::DisplayChange: {
      // The desktop takes the screen's new size and shows it all again;
      // every top-level window hears of it, at once.
      const Framebuffer& screen = ScreenFramebuffer();
      HWND desktop = user_internal::DesktopWindow();
      MoveWindow(desktop, 0, 0, screen.Width(), screen.Height(), FALSE);
      InvalidateRect(desktop, nullptr, TRUE);
      const LPARAM size = MAKELPARAM(static_cast<WORD>(screen.Width()), static_cast<WORD>(screen.Height()));
      for (HWND top : std::vector<HWND>(user_internal::TopLevelWindows())) {
        if (IsWindow(top)) SendMessage(top, WM_DISPLAYCHANGE, 32, size);
      }
      return;
    }
    case InputEvent::Kind::SystemCommand:
      msg.hwnd = GetActiveWindow();
      msg.message = WM_SYSCOMMAND;
      msg.wParam = event.Command;
      msg.lParam = 0;
      break;
    case InputEvent::Kind::Char:
      msg.hwnd = nullptr;
      msg.message = WM_CHAR;
      msg.wParam = static_cast<WPARAM>(event.Character);  // a Unicode code point
      msg.lParam = 1;
      break;
    case InputEvent::Kind::MouseMove:
    case InputEvent::Kind::ButtonDown:
    case InputEvent::Kind::ButtonUp: {
      s.Cursor = POINT{event.X, event.Y};
      if (event.Type != InputEvent::Kind::MouseMove) {
        s.Down.set(static_cast<std::size_t>(ButtonKey(event.Which)), event.Type == InputEvent::Kind::ButtonDown);
      }
      msg.message = event.Type == InputEvent::Kind::MouseMove
                        ? WM_MOUSEMOVE
                        : ButtonMessage(event.Which, event.Type == InputEvent::Kind::ButtonDown);
      msg.wParam = MouseKeyState();
      if (HWND capture = GetCapture()) {
        msg.hwnd = capture;
      } else {
        msg.hwnd = WindowFromPoint(s.Cursor);
        // On a frame, caption or system-menu box the window gets the
        // non-client message, with the part in wParam and the point on the screen.
        const LRESULT hit = HitTest(msg.hwnd, s.Cursor);
        if (hit != HTCLIENT) {
          msg.message = msg.message - WM_MOUSEMOVE + WM_NCMOUSEMOVE;
          msg.wParam = static_cast<WPARAM>(hit);
          msg.lParam = MAKELPARAM(static_cast<WORD>(s.Cursor.x), static_cast<WORD>(s.Cursor.y));
          if (msg.message == WM_NCLBUTTONDOWN && IsDoubleClick(msg.hwnd, hit, msg.time)) {
            msg.message = WM_NCLBUTTONDBLCLK;
          }
          break;
        }
      }
      POINT client = s.Cursor;
      ScreenToClient(msg.hwnd, &client);
      msg.lParam = MAKELPARAM(static_cast<WORD>(client.x), static_cast<WORD>(client.y));
      if (msg.message == WM_LBUTTONDOWN && IsDoubleClick(msg.hwnd, HTCLIENT, msg.time) && WantsDoubleClicks(msg.hwnd)) {
        msg.message = WM_LBUTTONDBLCLK;
      }
      break;
    }
  }
  msg.pt = s.Cursor;
  if (IsKeyboardMessage(msg.message) ||
      (msg.hwnd != nullptr && (msg.message == WM_SYSCOMMAND || TakesInput(msg.hwnd)))) {
    inputQueue.push_back(QueuedInput{msg, s.Down});
    return;
  }
  // No window takes this one, but a button it pressed or let go counts
  // from where it came in the input: with the message before it, or now.
  if (inputQueue.empty()) {
    s.Taken = s.Down;
  } else {
    inputQueue.back().Keys = s.Down;
  }
}

const KeyStates& TakenKeys() { return S().Taken; }

void TakeKeys(const KeyStates& keys) { S().Taken = keys; }

bool IsKeyboardMessage(UINT message) { return message >= WM_KEYDOWN && message <= WM_SYSCHAR; }

bool TakesInput(HWND window) {
  // A disabled window (a window whose modal box is up) takes no input.
  HWND top = window;
  while (top != nullptr && (GetWindowStyle(top) & WS_CHILD)) top = GetParent(top);
  return top != nullptr && IsWindowEnabled(top);
}

bool AimKeyboardMessage(MSG* msg) {
  msg->hwnd = KeyboardTarget();
  return msg->hwnd != nullptr && TakesInput(msg->hwnd);
}

void ResetInputState() { S() = InputState{}; }

}  // namespace user_internal

void GrabScreenInput(BOOL grab) { PlatformBackend().SetInputGrab(grab != FALSE); }
