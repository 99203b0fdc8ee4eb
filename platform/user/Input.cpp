#include "platform/user/Input.h"

#include "platform/backend/Framebuffer.h"
#include "platform/kernel/Clock.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/Paint.h"
#include "platform/user/Window.h"
#include "internal/InputQueue.h"
#include "internal/WindowTable.h"

#include <array>
#include <vector>

namespace {

struct InputState {
  POINT Cursor;
  std::array<bool, 256> Down{};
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
  for (auto it = record->Children.rbegin(); it != record->Children.rend(); ++it) {
    RECT r;
    if (IsWindowVisible(*it) && GetWindowRect(*it, &r) && Contains(r, screen)) {
      return ChildFromPoint(*it, screen);
    }
  }
  return window;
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

short GetKeyState(int virtualKey) {
  if (virtualKey < 0 || virtualKey > 255) return 0;
  return S().Down[static_cast<std::size_t>(virtualKey)] ? static_cast<short>(0x8000) : 0;
}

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
  RECT r;
  if (point == nullptr || !GetWindowRect(window, &r)) return FALSE;
  point->x -= r.left;
  point->y -= r.top;
  return TRUE;
}

BOOL ClientToScreen(HWND window, POINT* point) {
  RECT r;
  if (point == nullptr || !GetWindowRect(window, &r)) return FALSE;
  point->x += r.left;
  point->y += r.top;
  return TRUE;
}

namespace user_internal {

void DeliverInput(const InputEvent& event, std::deque<MSG>& inputQueue) {
  InputState& s = S();
  MSG msg;
  msg.time = static_cast<DWORD>(PlatformClock().Now());
  switch (event.Type) {
    case InputEvent::Kind::KeyDown:
    case InputEvent::Kind::KeyUp: {
      const bool down = event.Type == InputEvent::Kind::KeyDown;
      const int vk = event.VirtualKey & 0xFF;
      const bool wasDown = s.Down[static_cast<std::size_t>(vk)];
      s.Down[static_cast<std::size_t>(vk)] = down;
      const bool alt = event.AltDown || s.Down[VK_MENU];
      const bool system = alt && !s.Down[VK_CONTROL];
      msg.hwnd = KeyboardTarget();
      msg.message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
      msg.wParam = static_cast<WPARAM>(vk);
      // Repeat count 1; the scan-code byte carries the character the key
      // makes (0 for none), which TranslateMessage turns into WM_CHAR.
      LPARAM lParam = 1 | (static_cast<LPARAM>(static_cast<unsigned char>(event.Character)) << 16);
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
      msg.hwnd = KeyboardTarget();
      msg.message = WM_CHAR;
      msg.wParam = static_cast<unsigned char>(event.Character);
      msg.lParam = 1;
      break;
    case InputEvent::Kind::MouseMove:
    case InputEvent::Kind::ButtonDown:
    case InputEvent::Kind::ButtonUp: {
      s.Cursor = POINT{event.X, event.Y};
      if (event.Type != InputEvent::Kind::MouseMove) {
        s.Down[static_cast<std::size_t>(ButtonKey(event.Which))] =
            event.Type == InputEvent::Kind::ButtonDown;
      }
      msg.hwnd = WindowFromPoint(s.Cursor);
      msg.message = event.Type == InputEvent::Kind::MouseMove
                        ? WM_MOUSEMOVE
                        : ButtonMessage(event.Which, event.Type == InputEvent::Kind::ButtonDown);
      POINT client = s.Cursor;
      ScreenToClient(msg.hwnd, &client);
      msg.wParam = MouseKeyState();
      msg.lParam = MAKELPARAM(static_cast<WORD>(client.x), static_cast<WORD>(client.y));
      break;
    }
  }
  msg.pt = s.Cursor;
  // A disabled window (a window whose modal box is up) takes no input.
  HWND top = msg.hwnd;
  while (top != nullptr && (GetWindowStyle(top) & WS_CHILD)) top = GetParent(top);
  if (msg.hwnd != nullptr && msg.message != WM_SYSCOMMAND && top != nullptr && !IsWindowEnabled(top)) return;
  if (msg.hwnd != nullptr) inputQueue.push_back(msg);
}

void ResetInputState() { S() = InputState{}; }

}  // namespace user_internal
