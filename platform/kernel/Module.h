// The running program's own file.
#pragma once

#include "platform/kernel/WinTypes.h"

#include <string>

// The real path of the running executable.
std::string ModuleFileName();
// Copies it into buffer (cut to size - 1 characters); returns the length copied.
int GetModuleFileName(HINSTANCE instance, char* buffer, int size);
