// Sets the platform up from the environment: the clock (GLIMMER_CLOCK),
// the timer quantum (GLIMMER_TIMER_QUANTUM, ms), and the backend
// (GLIMMER_BACKEND). The platform's settings never come from the command
// line, whose arguments are the program's own.
#pragma once

#include <string>

// Returns false and sets *error when a setting has a value it cannot use.
bool InitPlatform(std::string* error);

// Forgets every window, class, queued message, timer, invalid area and
// input state, so a test starts from a fresh platform.
void ResetUser();
