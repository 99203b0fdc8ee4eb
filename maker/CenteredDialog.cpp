/*
 * Finishes the base dialog's set-up, then places the window from its client size.
 */
#include "maker/CenteredDialog.h"

#include "maker/CenterOnScreen.h"

void CenteredDialog::SetupWindow() {
  TDialog::SetupWindow();
  CenterOnScreen(HWindow);
}
