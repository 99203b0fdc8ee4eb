#pragma once

#include "platform/user/Messages.h"

namespace user_internal {

// Fills msg with WM_PAINT for the first visible window (matching the
// filter) that has an invalid area.
bool TakePaintMessage(MSG* msg, HWND filter);
void ForgetPaint(HWND window);
void ResetPaint();

}  // namespace user_internal
