// What the user is told when a change they asked for did not reach
// CONTROL.INI: which file, the system's reason, and what becomes of the
// change. The dialogs keep the change (they stay open) until it is
// written or the user gives it up.
#pragma once

#include "platform/kernel/WinTypes.h"
#include "platform/user/MessageBox.h"
#include "saverfile/SettingsWrite.h"

#include <string>

// "WHAT could not be written to FILE: REASON." (or, for a value that does
// not come back, that it does not read back).
std::string SettingsFailureText(const SettingsWriteResult& result, const std::string& what);

// A message box owned by owner: the text above, then next on a paragraph
// of its own. Returns the button chosen.
int ReportSettingsFailure(HWND owner, const SettingsWriteResult& result, const std::string& what,
                          const std::string& next, UINT buttons = MB_OK);
