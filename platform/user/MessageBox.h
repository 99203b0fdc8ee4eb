// Message boxes: a small modal window with a caption, a text and its
// buttons, on top of every other window, centred on the screen. The call
// returns when a button is chosen (Return for the default one, Escape for
// Cancel or the only button, or a click). The box's text also goes to
// standard error, so a run without a display still tells what it said.
#pragma once

#include "platform/kernel/WinTypes.h"

constexpr UINT MB_OK = 0x0000;
constexpr UINT MB_OKCANCEL = 0x0001;
constexpr UINT MB_ICONEXCLAMATION = 0x0030;
constexpr UINT MB_TYPEMASK = 0x000F;

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;

// With an owner, the owner takes no input while the box is up.
int MessageBox(HWND owner, const char* text, const char* caption, UINT flags);
