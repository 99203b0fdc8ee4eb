#pragma once

#include "platform/user/Messages.h"

namespace user_internal {

// Fills msg with WM_PAINT for the first visible window (matching the
// filter) that has an invalid area.
bool TakePaintMessage(MSG* msg, HWND filter);
void ForgetPaint(HWND window);
// Asks for WM_NCPAINT: the window's frame, border or caption shows
// something new. Nothing for a window that has none.
void InvalidateNonClient(HWND window);
// True while window waits for its WM_NCPAINT; taking that message forgets it.
bool NonClientInvalid(HWND window);
void ValidateNonClient(HWND window);
void ResetPaint();

}  // namespace user_internal
