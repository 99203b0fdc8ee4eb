// Device contexts of windows: they draw into the screen where the window
// is visible, and follow it when it moves or is covered.
#pragma once

#include "platform/kernel/WinTypes.h"

// The client area's DC; a null window gives the whole screen.
HDC GetDC(HWND window);
// The whole window's DC (for our windows the same area as the client's).
HDC GetWindowDC(HWND window);
int ReleaseDC(HWND window, HDC dc);
