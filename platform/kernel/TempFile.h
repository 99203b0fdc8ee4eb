// Temporary files, made safely with mkstemp in $TMPDIR (default /tmp).
#pragma once

#include <string>

// Creates a new empty file named PREFIX followed by unique characters and
// returns its path, or an empty text when no file could be made.
std::string GetTempFileName(const char* prefix);
