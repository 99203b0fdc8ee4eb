// Whether another Glimmer program is running for this user: every
// running Glimmer holds a lock file in $XDG_RUNTIME_DIR (else the
// temporary directory), taken the first time this is asked.
#pragma once

#include "platform/kernel/WinTypes.h"

// Non-null when another instance held the lock when this one looked.
HINSTANCE GetPrevInstance();
