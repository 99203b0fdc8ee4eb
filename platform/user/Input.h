// Keyboard and mouse state, and where input goes: keys to the focus
// window (or the active window when none has the focus), mouse messages
// to the window under the cursor, in its client coordinates.
#pragma once

#include "platform/kernel/WinTypes.h"

BOOL GetCursorPos(POINT* point);
BOOL SetCursorPos(int x, int y);
// Bit 0x8000 set while the key is down, as of the input message taken
// from the queue last (the one being handled): a key let go since, whose
// message still waits, still counts as down.
short GetKeyState(int virtualKey);
// Bit 0x8000 set while the key is down by the latest input, taken or not.
short GetAsyncKeyState(int virtualKey);
// The visible, enabled-or-not window at a screen point, topmost first,
// descending into children.
HWND WindowFromPoint(POINT point);
// Client coordinates: from the top-left corner of the client area, inside
// any frame and caption.
BOOL ScreenToClient(HWND window, POINT* point);
BOOL ClientToScreen(HWND window, POINT* point);
// While a window has the capture, every mouse message goes to it (in its
// client coordinates), wherever the pointer is. SetCapture returns the
// window that had it.
HWND SetCapture(HWND window);
BOOL ReleaseCapture();
HWND GetCapture();
// Keeps the keyboard and the pointer on the program's screen (true) until
// it lets them go (false), where the display has other programs beside it:
// switching to another window does not take them. Nothing happens without
// a display of that kind (headless, or a host's window).
void GrabScreenInput(BOOL grab);
// Two left presses this close in time on one window make the second a
// WM_LBUTTONDBLCLK for a class with CS_DBLCLKS (always WM_NCLBUTTONDBLCLK
// on a frame or caption).
UINT GetDoubleClickTime();
