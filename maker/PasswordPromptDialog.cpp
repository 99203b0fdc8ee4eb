#include "maker/PasswordPromptDialog.h"

#include "maker/NameSaverDialog.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/Dialog.h"
#include "platform/user/Input.h"
#include "platform/user/WindowDC.h"
#include "saverfile/Password.h"
#include "saverfile/PasswordState.h"
#include "show/ShowRecords.h"

#include <cstdint>

bool RunPasswordPromptDialog(HWND saverWindow) {
  HDC dc = GetDC(saverWindow);
  TheScreenSize.ScreenWidth = static_cast<std::int16_t>(GetDeviceCaps(dc, HORZRES));
  TheScreenSize.ScreenHeight = static_cast<std::int16_t>(GetDeviceCaps(dc, VERTRES));
  ReleaseDC(saverWindow, dc);
  SetCursorPos(TheScreenSize.ScreenWidth / 2, TheScreenSize.ScreenHeight / 2);

  ThePasswordState.TypedPassword.clear();
  NameSaverDialog prompt(nullptr, "PASSWORD");
  if (prompt.Execute() != IDOK) return false;
  return PasswordMatches(ThePasswordState.SaverPassword, ThePasswordState.TypedPassword);
}
