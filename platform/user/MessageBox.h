// Message boxes. For now a stand-in: the box is not drawn yet; its
// caption and text go to standard error and it answers as if its first
// button were pressed.
#pragma once

#include "platform/kernel/WinTypes.h"

constexpr UINT MB_OK = 0x0000;

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;

// Returns the button chosen: IDOK for MB_OK.
int MessageBox(HWND owner, const char* text, const char* caption, UINT flags);
