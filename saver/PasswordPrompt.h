// The password prompt a protected saver shows before it ends. The prompt
// itself is a dialog of the maker's; it registers here.
#pragma once

#include "platform/kernel/WinTypes.h"

#include <functional>

// Shows the prompt modally over saverWindow; true for a correct password.
using PasswordPromptFunction = std::function<bool(HWND saverWindow)>;

void SetPasswordPrompt(PasswordPromptFunction prompt);
// False, and nothing shown, when no prompt is registered.
bool RunPasswordPrompt(HWND saverWindow);
