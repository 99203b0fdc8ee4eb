// Timers. An interval is rounded up to whole timer quanta (55 ms by
// default, as the PC's clock tick; GLIMMER_TIMER_QUANTUM sets it), and a
// timer fires on the quantum grid of the platform clock. A due timer makes
// one WM_TIMER when the queue is otherwise empty; a message taken late
// moves none of the timer's later ticks, and ticks that pass untaken do
// not catch up with a burst.
#pragma once

#include "platform/kernel/WinTypes.h"

#include <cstdint>
#include <optional>

using TIMERPROC = void (*)(HWND, UINT, UINT, DWORD);

// Returns the timer id (nonzero), or 0 when window is not a window.
UINT SetTimer(HWND window, UINT id, UINT elapse, TIMERPROC proc);
BOOL KillTimer(HWND window, UINT id);

// The earliest time on the platform clock a timer is due, if any runs.
std::optional<std::uint64_t> NextTimerDue();

void SetTimerQuantum(UINT milliseconds);
UINT GetTimerQuantum();
