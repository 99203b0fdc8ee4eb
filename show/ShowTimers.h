// The saver window's timers, by id: the show's step, the grace after the
// password prompt, and the seconds of an entry.
#pragma once

#include "platform/kernel/WinTypes.h"

constexpr UINT SHOW_TIMER = 1;
constexpr UINT GRACE_TIMER = 3;
constexpr UINT SECONDS_TIMER = 4;
