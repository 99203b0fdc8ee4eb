// The screen-saver password as this run keeps it, and the state of the
// prompt that asks for it. The saver window asks for the password and
// refuses to close without it, the prompt dialog reads and fills these
// fields, and a made saver's Change Password dialog replaces the password;
// those live in folders that do not see each other, so the record lives
// here, below them all.
#pragma once

#include "platform/kernel/WinTypes.h"

#include <string>

struct PasswordState {
  // The "Password" of section "ScreenSaver" in CONTROL.INI: a hash of the
  // scrambled password, or (written by an older version) the scrambled
  // text itself, at most 40 characters. Checked with PasswordMatches.
  std::string StoredPassword;
  // A password is set: StoredPassword is not empty at start-up, or the
  // last change set one. Cleared by a New and Retype mismatch, so the old
  // password is not asked for again.
  bool PasswordSet = false;
  // The password asked for: StoredPassword, or empty when the saver is not
  // password protected. Empty lets the saver close freely.
  std::string SaverPassword;
  // The prompt is up, or closed less than 100 ms ago: end requests are
  // ignored, and the description dialog type serves as the prompt.
  bool PasswordPromptActive = false;
  HWND PromptWindow = nullptr;  // the prompt while it is up
  std::string TypedPassword;    // what was typed at the prompt
};

extern PasswordState ThePasswordState;
