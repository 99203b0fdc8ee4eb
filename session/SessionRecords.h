// The records of this run: the session and the password state, and their
// reset to the values the program starts with.
#pragma once

#include "session/PasswordState.h"
#include "session/Session.h"

void ResetSessionRecords();
