#pragma once

#include "platform/user/Messages.h"

#include <cstdint>
#include <optional>

namespace user_internal {

// Takes the first due timer matching the filter (any window when window is
// null) and fills msg with its WM_TIMER; with remove, the timer is set up
// for its next tick.
bool TakeDueTimer(MSG* msg, HWND window, bool remove);
void KillWindowTimers(HWND window);
void ResetTimers();

}  // namespace user_internal
