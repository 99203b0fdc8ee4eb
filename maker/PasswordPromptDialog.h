// The password prompt of a protected saver, run by the saver window when
// it is asked to end, with ThePasswordState.PasswordPromptActive already
// set. It measures the screen, puts the pointer in its middle and runs
// NameSaverDialog as the password prompt modally with no parent; true when OK was
// pressed with the password in force (ThePasswordState.SaverPassword),
// letters in either case. The saver window starts its grace timer and
// ends itself; the start-up registers this with the saver
// (SetPasswordPrompt), since the saver does not see the maker.
#pragma once

#include "platform/kernel/WinTypes.h"

bool RunPasswordPromptDialog(HWND saverWindow);
