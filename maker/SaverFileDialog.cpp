#include "maker/SaverFileDialog.h"

#include "maker/CenterOnScreen.h"
#include "maker/MakerState.h"
#include "platform/user/Window.h"

void SaverFileDialog::SetupWindow() {
  TFileDialog::SetupWindow();
  CenterOnScreen(HWindow);
  if (!TheMakerState.FileDialogTitle.empty()) SetWindowText(HWindow, TheMakerState.FileDialogTitle.c_str());
  TheMakerState.FileDialogTitle.clear();
}
