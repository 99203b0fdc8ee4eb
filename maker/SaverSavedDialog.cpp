#include "maker/SaverSavedDialog.h"

#include "maker/CenterOnScreen.h"
#include "maker/MakerState.h"
#include "platform/user/Dialog.h"
#include "saverfile/StartupValues.h"

std::string SaverSavedDialog::NoticeText(bool makeSetup, bool storeBitmaps, bool setupPatched) {
  std::string text =
      "You may need to close Desktop and re-open "
      "it to find your new saver in the saver list.";
  if (makeSetup && !storeBitmaps) {
    text +=
        "\r\rThe setup program was NOT created "
        "because the \"Store Bitmaps in Saver\" option was not selected.";
  } else if (makeSetup && storeBitmaps && setupPatched) {
    text +=
        "\r\rThe setup program GMSETUP.EXE was modified "
        "to install this screen saver.";
  }
  return text;
}

void SaverSavedDialog::SetupWindow() {
  TDialog::SetupWindow();
  CenterOnScreen(HWindow);
  const std::string text = NoticeText(TheStartupValues.MakeSetup, TheStartupValues.StoreBitmaps, TheMakerState.SetupPatched);
  SetDlgItemText(HWindow, NOTICE_TEXT, text.c_str());
}
