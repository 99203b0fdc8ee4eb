// Z-order and placement beyond MoveWindow, and the desktop window.
#pragma once

#include "platform/kernel/WinTypes.h"

inline const HWND HWND_TOP = HandleFromNumber<HWND>(0);
inline const HWND HWND_BOTTOM = HandleFromNumber<HWND>(1);
inline const HWND HWND_TOPMOST = HandleFromNumber<HWND>(static_cast<std::uintptr_t>(-1));
inline const HWND HWND_NOTOPMOST = HandleFromNumber<HWND>(static_cast<std::uintptr_t>(-2));

constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOREDRAW = 0x0008;
constexpr UINT SWP_NOACTIVATE = 0x0010;
constexpr UINT SWP_SHOWWINDOW = 0x0040;
constexpr UINT SWP_HIDEWINDOW = 0x0080;

// insertAfter: HWND_TOP, HWND_BOTTOM, HWND_TOPMOST (also marks the window
// topmost), HWND_NOTOPMOST, or a window to place this one just below.
// Unless flags hold SWP_NOACTIVATE or SWP_HIDEWINDOW, a top-level window
// that is shown after the call becomes the active window (SetActiveWindow),
// and so comes to the top of its band; a window active already keeps the
// place it was given. SWP_SHOWWINDOW alone shows; the activation is this
// rule's.
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags);
// Raises window to the top of its band, and makes it (a child: its
// top-level window) the active window when that is shown.
BOOL BringWindowToTop(HWND window);
// The window that is the whole screen, under every other window. It
// paints itself in the desktop colour.
HWND GetDesktopWindow();
