// The window procedures of the standard control classes (one file each)
// and what they share: notifying the parent, the font, the colours.
#pragma once

#include "platform/user/Controls.h"

namespace controls {

LRESULT ButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT StaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT EditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ListBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace controls
