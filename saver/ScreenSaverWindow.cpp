/*
 * Records the pointer's position in SetupWindow and measures later mouse moves against it in
 * DefWndProc. That method only posts requests to end; the message itself still goes on to
 * TWindow::DefWndProc. System commands pass through WMSysCommand first, which lets all but one
 * through to DefWndProc.
 */
#include "saver/ScreenSaverWindow.h"

#include "platform/gdi/Objects.h"
#include "platform/user/Input.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/WindowPlacement.h"

ScreenSaverWindow::ScreenSaverWindow(TWindow* parent, const char* title) : TWindow(parent, title) {
  IgnoreFirstMove = true;
  Attr.Style = WS_POPUP;
  OnMessage(WM_SYSCOMMAND, &ScreenSaverWindow::WMSysCommand);
}

void ScreenSaverWindow::GetWindowClass(WNDCLASS& windowClass) {
  TWindow::GetWindowClass(windowClass);
  windowClass.style = CS_SAVEBITS;
  windowClass.hIcon = nullptr;
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BackgroundStockObject));
}

void ScreenSaverWindow::SetupWindow() {
  TWindow::SetupWindow();
  GetCursorPos(&StartCursorPos);
  CoverScreen();
}

void ScreenSaverWindow::CoverScreen() {
  RECT desktop;
  GetWindowRect(GetDesktopWindow(), &desktop);
  MoveWindow(HWindow, desktop.left, desktop.top, desktop.right, desktop.bottom, TRUE);
}

void ScreenSaverWindow::DefWndProc(TMessage& msg) {
  if (!InputEnds) {
    TWindow::DefWndProc(msg);
    return;
  }
  switch (msg.Message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      PostMessage(HWindow, WM_REQUESTEND, 0, 0);
      break;
    case WM_MOUSEMOVE: {
      // The coordinates are signed: 0xFFFF must read as -1, for a pointer just left of or above
      // the client area, not as 65535.
      const POINT at{static_cast<std::int16_t>(LOWORD(msg.LParam)), static_cast<std::int16_t>(HIWORD(msg.LParam))};
      if (at == StartCursorPos) break;
      // The first move away from the start is forgiven and the next one posts the request; a move
      // reported at the start position does not use up that allowance.
      if (IgnoreFirstMove) {
        IgnoreFirstMove = false;
      } else {
        PostMessage(HWindow, WM_REQUESTEND, 0, 0);
      }
      break;
    }
    default:
      break;
  }
  TWindow::DefWndProc(msg);
}

void ScreenSaverWindow::WMSysCommand(TMessage& msg) {
  // The system uses the low four bits of WParam itself, so they are masked off before the
  // comparison.
  if ((msg.WParam & 0xFFF0) == SC_SCREENSAVE) {
    msg.Result = 1;
    return;
  }
  DefWndProc(msg);
}
