// A path too wide for the line that shows it: its end, after an ellipsis,
// so that entries in one folder can be told apart by their names
// ("…/Ferien Küste 2026/02 Möwe.jpg"). Only what is drawn is shortened.
#pragma once

#include "platform/kernel/WinTypes.h"

#include <string>

// path when it is at most width pixels wide in dc's font; else "…" and as
// many of its last folders and its name as fit, whole; else "…" and as
// much of the end of the name as fits, cut between characters.
std::string PathEndThatFits(HDC dc, const std::string& path, int width);

// The same in the font of control (its WM_GETFONT, else the System font).
std::string PathEndThatFits(HWND control, const std::string& path, int width);
