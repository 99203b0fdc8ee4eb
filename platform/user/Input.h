// Keyboard and mouse state, and where input goes: keys to the focus
// window (or the active window when none has the focus), mouse messages
// to the window under the cursor, in its client coordinates.
#pragma once

#include "platform/kernel/WinTypes.h"

BOOL GetCursorPos(POINT* point);
BOOL SetCursorPos(int x, int y);
// Bit 0x8000 set while the key is down.
short GetKeyState(int virtualKey);
// The visible, enabled-or-not window at a screen point, topmost first,
// descending into children.
HWND WindowFromPoint(POINT point);
BOOL ScreenToClient(HWND window, POINT* point);
BOOL ClientToScreen(HWND window, POINT* point);
