// The saver's program-wide state that outlives one saver window: the
// ending flag, the password prompt's flags and the password in force.
#pragma once

#include "platform/kernel/WinTypes.h"

#include <string>

struct SaverState {
  bool ShowEnding = false;
  bool PasswordPromptActive = false;
  bool CloseApproved = false;
  HWND PromptWindow = nullptr;  // the password prompt while it is up
  // The "Password" of section "ScreenSaver" in CONTROL.INI, scrambled, at
  // most 40 characters.
  std::string StoredPassword;
  bool PasswordSet = false;
  // The password asked for: StoredPassword, or empty when the saver is not
  // password protected.
  std::string SaverPassword;
};

extern SaverState TheSaverState;
