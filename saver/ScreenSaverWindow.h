// The full-screen window of a saver run: a borderless pop-up over the
// whole screen that turns a key press, a button press or a real mouse
// move into one request to end (WM_REQUESTEND, posted to itself) and keeps
// the system from starting a screen saver while it runs. What the request
// does is the descendant's. A window whose input does not end it (a
// host's saver: the host ends it) makes no requests.
#pragma once

#include "platform/owl/TWindow.h"

#include <cstdint>

constexpr UINT WM_REQUESTEND = 0x0465;

class ScreenSaverWindow : public TWindow {
 public:
  ScreenSaverWindow(TWindow* parent, const char* title);

  void GetWindowClass(WNDCLASS& windowClass) override;
  void SetupWindow() override;
  void DefWndProc(TMessage& msg) override;

  // The stock object the class gets as its background brush; the
  // descendant stores it before this constructor runs.
  std::int16_t BackgroundStockObject = 0;
  bool IgnoreFirstMove = true;
  POINT StartCursorPos;
  // Keys, buttons and mouse moves ask to end the saver.
  bool InputEnds = true;

 protected:
  // Moves the window over the whole screen.
  void CoverScreen();

 private:
  void WMSysCommand(TMessage& msg);
};
