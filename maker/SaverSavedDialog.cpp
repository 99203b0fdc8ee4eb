#include "maker/SaverSavedDialog.h"

#include "desktop/DesktopInstall.h"
#include "maker/CenterOnScreen.h"
#include "maker/MakerState.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/Dialog.h"
#include "platform/user/Input.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/Scale.h"
#include "platform/user/WindowDC.h"
#include "platform/user/WindowPlacement.h"
#include "saverfile/StartupValues.h"

#include <algorithm>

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

// Moves a control by (right, down) and makes it wider and taller by the
// amounts given.
void MoveBy(HWND control, int right, int down, int wider, int taller) {
  RECT r;
  GetWindowRect(control, &r);
  POINT at{r.left, r.top};
  ScreenToClient(GetParent(control), &at);
  MoveWindow(control, at.x + right, at.y + down, r.right - r.left + wider, r.bottom - r.top + taller, TRUE);
}

// The size the notice's text takes when wrapped at width.
RECT NeededFor(HWND notice, const std::string& text, int width) {
  HDC dc = GetDC(notice);
  HGDIOBJ oldFont = SelectObject(dc, reinterpret_cast<HFONT>(SendMessage(notice, WM_GETFONT, 0, 0)));
  RECT needed{0, 0, width, 0};
  DrawText(dc, text.c_str(), -1, &needed, DT_CALCRECT | DT_CENTER | DT_WORDBREAK | DT_EXPANDTABS);
  SelectObject(dc, oldFont);
  ReleaseDC(notice, dc);
  return needed;
}

// The notice's last line names the saver's path, which may wrap to more
// lines than the text's place holds, or be one word (a quoted path with
// no blanks) wider than it: the text, its frame and the dialog take the
// size it needs, as wide as the screen at most, and the button stays
// centred below them.
void FitNoticeText(HWND dialog, const std::string& text) {
  HWND notice = GetDlgItem(dialog, SaverSavedDialog::NOTICE_TEXT);
  HWND frame = GetDlgItem(dialog, FRAME);
  HWND button = GetDlgItem(dialog, IDCANCEL);
  RECT place;
  GetClientRect(notice, &place);
  RECT outer;
  GetWindowRect(dialog, &outer);
  // Centring puts the client area in the middle: the frames and a little
  // space either side are left free.
  const int room = GetSystemMetrics(SM_CXSCREEN) - (outer.right - outer.left) -
                   2 * (GetSystemMetrics(SM_CXDLGFRAME) + 8 * UiScale());
  const int wider = std::clamp<int>(NeededFor(notice, text, place.right).right - place.right, 0, std::max(room, 0));
  // A widened notice takes fewer lines: its place then shrinks to them.
  const int needed = NeededFor(notice, text, place.right + wider).bottom - place.bottom;
  const int grow = wider > 0 ? needed : std::max(needed, 0);
  if (wider == 0 && grow == 0) return;
  MoveBy(notice, 0, 0, wider, grow);
  MoveBy(frame, 0, 0, wider, grow);
  MoveBy(button, wider / 2, grow, 0, 0);
  MoveWindow(dialog, outer.left, outer.top, outer.right - outer.left + wider, outer.bottom - outer.top + grow, TRUE);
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
