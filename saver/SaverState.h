// The saver's program-wide state that outlives one saver window: the
// password prompt's flags, the password in force, and the idle stepping
// of the saver's application.
#pragma once

#include "platform/kernel/WinTypes.h"

#include <string>

struct SaverState {
  // Idle passes between two idle steps of the main window; 0 switches
  // idle stepping off. The show is driven by its timer instead, so it
  // stays 0.
  std::int16_t IdleStepInterval = 0;
  bool PasswordPromptActive = false;
  bool CloseApproved = false;
  HWND PromptWindow = nullptr;  // the password prompt while it is up
  // The "Password" of section "ScreenSaver" in CONTROL.INI: a hash of the
  // scrambled password, or (written by an older version) the scrambled
  // text itself, at most 40 characters. Checked with PasswordMatches.
  std::string StoredPassword;
  bool PasswordSet = false;
  // The password asked for: StoredPassword, or empty when the saver is not
  // password protected.
  std::string SaverPassword;
};

extern SaverState TheSaverState;

void ResetSaverRecords();
