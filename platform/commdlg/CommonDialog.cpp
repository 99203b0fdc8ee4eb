/*
 * Helpers for a dialog's life: templates are looked up by name, so they are ensured before
 * creation; centring and error boxes need the window to exist.
 */
#include "platform/commdlg/CommonDialog.h"

#include "platform/user/MessageBox.h"

#include <string>

namespace commdlg {

void EnsureTemplates() {
  // One missing name of the three is enough to run the registration.
  if (!FindDialogTemplate("FileOpen") || !FindDialogTemplate("FileSave") || !FindDialogTemplate("MultiFileOpen")) {
    RegisterFileDialogTemplates();
  }
  if (!FindDialogTemplate("ChooseColor")) RegisterColorDialogTemplate();
}

void CentreOnScreen(HWND dialog) {
  RECT r;
  GetWindowRect(dialog, &r);
  const int width = r.right - r.left;
  const int height = r.bottom - r.top;
  // A 400 wide dialog on a 640 wide screen starts at 120; one wider than the screen gets a
  // negative left edge.
  MoveWindow(dialog, (GetSystemMetrics(SM_CXSCREEN) - width) / 2, (GetSystemMetrics(SM_CYSCREEN) - height) / 2, width,
             height, FALSE);
}

void Complain(HWND dialog, const std::string& text) {
  // The box carries the dialog's current caption, so a caller's own title shows here too.
  const std::string caption = GetWindowString(dialog);
  MessageBox(dialog, text.c_str(), caption.c_str(), MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace commdlg
