#include "maker/SaverSavedDialog.h"

#include "desktop/DesktopInstall.h"
#include "maker/CenterOnScreen.h"
#include "maker/MakerState.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/Dialog.h"
#include "platform/user/Input.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/WindowDC.h"
#include "platform/user/WindowPlacement.h"
#include "saverfile/StartupValues.h"

std::string SaverSavedDialog::NoticeText(bool makeSetup, bool storeBitmaps, bool setupPatched,
                                         const std::string& saverPath) {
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
  // Linux desktops do not list a saver because it lies in a folder.
  if (setupPatched) {
    text += "\r\rRun GMSETUP.EXE beside the saver to put it on your desktop.";
  } else {
    text += "\r\rTo put it on your desktop: glimmer-desktop install " + ShellQuoted(saverPath);
  }
  return text;
}

namespace {

// The frame round the notice: the dialog's one control without an id.
constexpr int FRAME = -1;

void MoveBy(HWND control, int down, int taller) {
  RECT r;
  GetWindowRect(control, &r);
  POINT at{r.left, r.top};
  ScreenToClient(GetParent(control), &at);
  MoveWindow(control, at.x, at.y + down, r.right - r.left, r.bottom - r.top + taller, TRUE);
}

// The notice's last line names the saver's path, which may wrap to more
// lines than the text's place holds: the text, its frame and the dialog
// grow by what it needs, and the button moves down with them.
void FitNoticeText(HWND dialog, const std::string& text) {
  HWND notice = GetDlgItem(dialog, SaverSavedDialog::NOTICE_TEXT);
  RECT place;
  GetClientRect(notice, &place);
  HDC dc = GetDC(notice);
  HGDIOBJ oldFont = SelectObject(dc, reinterpret_cast<HFONT>(SendMessage(notice, WM_GETFONT, 0, 0)));
  RECT needed{0, 0, place.right, 0};
  DrawText(dc, text.c_str(), -1, &needed, DT_CALCRECT | DT_CENTER | DT_WORDBREAK | DT_EXPANDTABS);
  SelectObject(dc, oldFont);
  ReleaseDC(notice, dc);
  const int grow = needed.bottom - place.bottom;
  if (grow <= 0) return;
  MoveBy(notice, 0, grow);
  MoveBy(GetDlgItem(dialog, FRAME), 0, grow);
  MoveBy(GetDlgItem(dialog, IDCANCEL), grow, 0);
  RECT outer;
  GetWindowRect(dialog, &outer);
  MoveWindow(dialog, outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top + grow, TRUE);
}

}  // namespace

void SaverSavedDialog::SetupWindow() {
  TDialog::SetupWindow();
  const std::string text =
      NoticeText(TheStartupValues.MakeSetup, TheStartupValues.StoreBitmaps, TheMakerState.SetupPatched, saverPath_);
  SetDlgItemText(HWindow, NOTICE_TEXT, text.c_str());
  FitNoticeText(HWindow, text);
  CenterOnScreen(HWindow);
}
