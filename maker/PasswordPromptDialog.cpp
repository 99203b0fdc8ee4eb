/*
 * Asks for the password in a modal dialog and compares the answer with the one in force. The typed
 * text comes back through ThePasswordState, not from the dialog object.
 */
#include "maker/PasswordPromptDialog.h"

#include "maker/NameSaverDialog.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/Dialog.h"
#include "platform/user/Input.h"
#include "platform/user/WindowDC.h"
#include "saverfile/Password.h"
#include "session/PasswordState.h"

#include <cstdint>

bool RunPasswordPromptDialog(HWND saverWindow) {
  HDC dc = GetDC(saverWindow);
  const int width = GetDeviceCaps(dc, HORZRES);
  const int height = GetDeviceCaps(dc, VERTRES);
  ReleaseDC(saverWindow, dc);
  SetCursorPos(width / 2, height / 2);

  ThePasswordState.TypedPassword.clear();
  NameSaverDialog prompt(nullptr, NameSaverDialog::Mode::PasswordPrompt);
  // Any result other than OK counts as a refusal, without a comparison.
  if (prompt.Execute() != IDOK) return false;
  return PasswordMatches(ThePasswordState.SaverPassword, ThePasswordState.TypedPassword);
}
