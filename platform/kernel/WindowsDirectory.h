// The Windows directory: where CONTROL.INI and WIN.INI live.
// $GLIMMER_WINDIR when set, else $XDG_CONFIG_HOME/glimmer/ (default
// ~/.config/glimmer/). It is created on first use.
#pragma once

#include "platform/kernel/WinTypes.h"

#include <string>

// The whole path, always ending in '/'.
std::string WindowsDirectory();

// Copies the path without its trailing '/' (as Windows reports a directory
// that is not a drive's root) into buffer; returns its length, or the
// size needed when the buffer is too small (then nothing is copied).
UINT GetWindowsDirectory(char* buffer, UINT size);

// Forgets the cached directory so that the environment is read again
// (tests change GLIMMER_WINDIR between cases).
void ResetWindowsDirectory();
