/*
 * Runs the configuration window in one of two modes, fixed at construction by isMaker_, which
 * decides the controls created and the commands answered. The maker's side works on shared state:
 * entries in TheImageList, options in TheStartupValues, the list box in TheMakerState. A command
 * that wants a test sets TheSession.RunMode and then calls EndDlg, so the mode outlives the
 * dialog. EndDlg settles the maker's options, and the destructor writes them only when EndDlg
 * never ran. After a single-entry test a timer started in SetupWindow reopens the settings of that
 * entry.
 */
#include "maker/SetupDialog.h"

#include "maker/CenterOnScreen.h"
#include "maker/ChangePasswordDialog.h"
#include "maker/ImageSettingsDialog.h"
#include "maker/MakerState.h"
#include "maker/PaintedControl.h"
#include "maker/PathEnd.h"
#include "maker/SaveAsNewSaver.h"
#include "maker/SettingsFailure.h"
#include "session/Session.h"
#include "platform/gdi/Gdi.h"
#include "platform/kernel/Profile.h"
#include "platform/owl/TApplication.h"
#include "platform/owl/TCheckBox.h"
#include "platform/owl/TListBox.h"
#include "platform/user/Controls.h"
#include "platform/user/Dialog.h"
#include "platform/user/Paint.h"
#include "platform/user/Resources.h"
#include "platform/user/Timers.h"
#include "platform/user/WindowDC.h"
#include "resources/ProgramDialogs.h"
#include "saverfile/EntryText.h"
#include "saverfile/ImageList.h"
#include "saverfile/ShowSettings.h"
#include "saverfile/SettingsWrite.h"
#include "saverfile/StartupValues.h"

#include <cstdio>

namespace {

constexpr char CONTROL_INI[] = "CONTROL.INI";
constexpr char ADD_LINE[] = "<Click here to add an image to the list>";
// A list box line's text begins 2 pixels in; one more stays clear at its end.
constexpr int LINE_TEXT_MARGIN = 3;

// Controls of "ConfigDialog".
constexpr int LOGO = 801;
constexpr int BACKGROUND = 802;
constexpr int LIST_FRAME = 803;
constexpr int BUTTON_FRAMES = 804;
constexpr int EXIT_FRAME = 805;
constexpr int TEST = 104;
constexpr int SAVE_AS_NEW_SAVER = 105;
constexpr int IMAGE_LIST = 501;
constexpr int STORE_IMAGES = 701;
constexpr int MAKE_INSTALL = 702;
// Controls of "SaverSetupDialog".
constexpr int PASSWORD_PROTECTED = 601;
constexpr int SET_PASSWORD = 602;
// The same number as SAVE_AS_NEW_SAVER. They do not clash: that command is registered only for the
// maker, and this id is used only for a made saver.
constexpr int DESCRIPTION = 105;

// The subject of the failure sentence; SettingsFailureText continues it with "could not be written
// to".
constexpr char MAKER_OPTIONS[] = "The options Store Images in Saver and Make Install Program";

// The two maker options in one write, so the end waits on one flush at
// most (and on none when they did not change).
SettingsWriteResult WriteMakerOptions() {
  return WriteSettings(TheStartupValues.SaverSection, {{"MakeSetup", TheStartupValues.MakeSetup ? "1" : "0"},
                                                       {"StoreBitmaps", TheStartupValues.StoreBitmaps ? "1" : "0"}});
}

void ShowNoImageMessage(const char* caption) {
  MessageBox(GetFocus(), "Please select a new image first.", caption, MB_OK);
}

}  // namespace

SetupDialog::SetupDialog(TWindow* parent, const char* resourceName)
    : TDlgWindow(parent, resourceName), isMaker_(!TheStartupValues.IsMadeSaver) {
  // Ending the dialog ends the program unless a command asks for a test.
  TheSession.RunMode = RUN_SAVER;
  // The other mode's control pointers stay null, so code shared by both modes must test isMaker_
  // before using them.
  if (isMaker_) {
    TheMakerState.ImageListBox = new TListBox(this, IMAGE_LIST);
    background_ = new PaintedControl(this, BACKGROUND);
    listFrame_ = new PaintedControl(this, LIST_FRAME);
    buttonFrames_ = new PaintedControl(this, BUTTON_FRAMES);
    exitFrame_ = new PaintedControl(this, EXIT_FRAME);
    storeImages_ = new PaintedControl(this, STORE_IMAGES);
    makeInstall_ = new PaintedControl(this, MAKE_INSTALL);
    TheMakerState.GrayPen = CreatePen(PS_SOLID, 0, RGB(128, 128, 128));
    logo_ = new PaintedControl(this, LOGO);
    TheMakerState.LogoBitmapHandle = LoadBitmap(nullptr, "LogoBitmap");
    OnMessage(WM_TIMER, &SetupDialog::WMTimer);
    OnMessage(WM_DRAWITEM, &SetupDialog::WMDrawItem);
    OnCommand(TEST, &SetupDialog::CmTest);
    OnCommand(SAVE_AS_NEW_SAVER, &SetupDialog::CmSaveAsNewSaver);
    OnCommand(IMAGE_LIST, &SetupDialog::CmImageList);
    OnCommand(STORE_IMAGES, &SetupDialog::CmStoreImages);
    OnCommand(MAKE_INSTALL, &SetupDialog::CmMakeInstall);
  } else {
    passwordProtected_ = new TCheckBox(this, PASSWORD_PROTECTED);
    setPassword_ = new TButton(this, SET_PASSWORD);
    OnCommand(PASSWORD_PROTECTED, &SetupDialog::CmPasswordProtected);
    OnCommand(SET_PASSWORD, &SetupDialog::CmSetPassword);
  }
}

SetupDialog::~SetupDialog() {
  if (HWindow) KillTimer(HWindow, REOPEN_TIMER);
  // Closed by its buttons the options are settled already; closed by the
  // program's end (a signal, a script's stop) there is no one left to
  // ask, only standard error to tell.
  if (isMaker_ && !optionsSettled_) {
    const SettingsWriteResult written = WriteMakerOptions();
    if (!written.Ok()) std::fprintf(stderr, "glimmer: %s\n", SettingsFailureText(written, MAKER_OPTIONS).c_str());
  }
  // The window and the control objects go before the objects they draw with.
  if (HWindow) DestroyWindow(HWindow);
  if (isMaker_) {
    // These three are reached through TheMakerState, which outlives this dialog, so they are
    // nulled to leave no stale pointer or handle behind.
    TheMakerState.ImageListBox = nullptr;
    if (TheMakerState.LogoBitmapHandle) DeleteObject(TheMakerState.LogoBitmapHandle);
    if (TheMakerState.GrayPen) DeleteObject(TheMakerState.GrayPen);
    TheMakerState.LogoBitmapHandle = nullptr;
    TheMakerState.GrayPen = nullptr;
  }
}

const char* SetupDialog::GetClassName() { return CONFIG_DIALOG_CLASS; }

void SetupDialog::GetWindowClass(WNDCLASS& windowClass) {
  // The base call goes first, so that the icon set after it is the one that stands.
  TDlgWindow::GetWindowClass(windowClass);
  windowClass.hIcon = LoadIcon(nullptr, "a");
}

void SetupDialog::SetupWindow() {
  TDlgWindow::SetupWindow();
  // The maker's dialog has no title bar; a made saver's keeps its place.
  if (isMaker_) CenterOnScreenWithoutCaption(HWindow);
  CmdShow = SW_SHOW;
  if (isMaker_) {
    FillImageList();
  } else {
    // A missing entry reads as 0, so protection starts unticked.
    if (GetPrivateProfileInt(TheStartupValues.SaverSection.c_str(), "PWProtected", 0, CONTROL_INI) != 0) {
      passwordProtected_->Check();
    }
    // Reads the box back, so it has to follow Check above. CmPasswordProtected keeps the button in
    // step from then on.
    setPassword_->Enable(passwordProtected_->GetCheck() == TCheckBox::BF_CHECKED);
    SetDlgItemText(HWindow, DESCRIPTION, TheStartupValues.OwnDescription.c_str());
  }
  // The timer message arrives through the message loop, so the settings open after this method has
  // returned, not inside it.
  if (TheSession.SingleEntryTest) SetTimer(HWindow, REOPEN_TIMER, REOPEN_DELAY_MS, nullptr);
}

void SetupDialog::FillImageList() {
  TListBox* list = TheMakerState.ImageListBox;
  if (list == nullptr) return;
  list->ClearList();
  list->AddString(ADD_LINE);
  for (int i = 1; i <= TheImageList.Count; ++i) {
    list->AddString(EntryPath(TheImageList.Entries[static_cast<std::size_t>(i)]));
  }
  // A path too wide for its line shows its end; the lines are measured
  // once all are in, when the scroll bar has taken its room.
  HWND box = list->HWindow;
  RECT line{};
  SendMessage(box, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&line));
  const int width = line.right - line.left - LINE_TEXT_MARGIN;
  for (int i = 1; i <= TheImageList.Count; ++i) {
    const std::string path = EntryPath(TheImageList.Entries[static_cast<std::size_t>(i)]);
    const std::string shown = PathEndThatFits(box, path, width);
    if (shown == path) continue;
    // A list box has no message to change a line's text, so the line is deleted and put back at
    // the same index, which keeps line and entry numbers equal. Only the display is shortened; the
    // entry keeps its full path.
    SendMessage(box, LB_DELETESTRING, static_cast<WPARAM>(i), 0);
    SendMessage(box, LB_INSERTSTRING, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(shown.c_str()));
  }
}

// The maker has nothing to write here, as EndDlg sees to its options. A made saver writes its
// password setting first and reaches EndDlg only if that worked.
void SetupDialog::Ok(TMessage&) {
  if (!isMaker_) {
    const bool on = passwordProtected_->GetCheck() == TCheckBox::BF_CHECKED;
    const SettingsWriteResult written =
        WriteSettings(TheStartupValues.SaverSection, {{"PWProtected", on ? "1" : "0"}});
    // With all three names null this call changes no entry; by the profile API's convention it
    // flushes the cached copy of the file.
    WritePrivateProfileString(nullptr, nullptr, nullptr, CONTROL_INI);
    if (!written.Ok()) {
      // The dialog stays as it is: OK tries again, Cancel leaves the file alone.
      ReportSettingsFailure(HWindow, written, "Password Protected",
                            "Press OK to try again, or Cancel to leave the setting as it was.");
      return;
    }
  }
  EndDlg(IDOK);
}

// The loop ends on a successful write or on any answer but Retry. A made saver skips it, its
// setting having been written in Ok.
void SetupDialog::EndDlg(int result) {
  // Every way of closing the maker's dialog keeps its options; one that
  // cannot be written is said, and may be tried again.
  while (isMaker_) {
    const SettingsWriteResult written = WriteMakerOptions();
    if (written.Ok()) break;
    const int answer = ReportSettingsFailure(HWindow, written, MAKER_OPTIONS,
                                             "Retry to write them again, or Cancel to close without them.",
                                             MB_RETRYCANCEL);
    if (answer != IDRETRY) break;
  }
  // Set even when the user gave up, so that the destructor does not write what they chose to drop.
  optionsSettled_ = true;
  TDlgWindow::EndDlg(result);
}

void SetupDialog::WMTimer(TMessage& msg) {
  if (msg.WParam != REOPEN_TIMER) return;
  // A timer repeats until killed. It has to stop before the settings dialog opens, or further
  // ticks handled while that dialog is up could open it again.
  KillTimer(HWindow, REOPEN_TIMER);
  // Only puts the highlight back: during a single-entry test EditSelectedEntry leaves Current
  // alone and does not read the selection.
  if (TheMakerState.ImageListBox) TheMakerState.ImageListBox->SetSelIndex(TheMakerState.ReturnIndex);
  EditSelectedEntry();
}

void SetupDialog::WMDrawItem(TMessage& msg) {
  const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(msg.LParam);
  // Set before the null check, so the message counts as handled even when nothing is drawn.
  msg.Result = TRUE;
  if (item == nullptr) return;
  // The ticks of the two option boxes come from TheStartupValues at each drawing, so a changed
  // option shows once its control is invalidated.
  switch (item->CtlID) {
    case LOGO: logo_->DrawLogo(*item); break;
    case BACKGROUND: background_->DrawBackground(*item); break;
    case LIST_FRAME: listFrame_->DrawGroupFrame(*item, "Image List - click image to modify:"); break;
    case BUTTON_FRAMES: buttonFrames_->DrawGroupFrame(*item, ""); break;
    case EXIT_FRAME: exitFrame_->DrawGroupFrame(*item, ""); break;
    case STORE_IMAGES: storeImages_->DrawCheckBox(*item, "Store Images in Saver", TheStartupValues.StoreBitmaps); break;
    case MAKE_INSTALL: makeInstall_->DrawCheckBox(*item, "Make Install Program", TheStartupValues.MakeSetup); break;
    default: break;
  }
}

void SetupDialog::CmTest(TMessage&) {
  if (TheShowSettings.ImagePath.empty()) {
    ShowNoImageMessage("Unable to test new saver");
    return;
  }
  // Replaces the RUN_SAVER set by the constructor, and must be in place before the dialog ends.
  // Entries count from 1, so the test starts with the first.
  TheSession.RunMode = RUN_TEST_LIST;
  TheImageList.Current = 1;
  EndDlg(IDOK);
}

void SetupDialog::CmSaveAsNewSaver(TMessage&) { SaveAsNewSaver(this); }

void SetupDialog::CmImageList(TMessage& msg) {
  // Other notifications from the list box, such as focus changes, arrive under the same command id
  // and are ignored.
  if (CommandCode(msg.LParam) == LBN_SELCHANGE) EditSelectedEntry();
}

void SetupDialog::EditSelectedEntry() {
  if (!TheSession.SingleEntryTest && TheMakerState.ImageListBox) {
    const int selected = TheMakerState.ImageListBox->GetSelIndex();
    // With no selection the index is negative and becomes 0, the same as a click on the add line.
    TheImageList.Current = static_cast<std::int16_t>(selected < 0 ? 0 : selected);
  }
  const std::int16_t countBefore = TheImageList.Count;
  ImageSettingsDialog settings(this);
  const int result = settings.Execute();
  // The count is compared because the list can shrink without the dialog returning IDOK; the old
  // lines would then no longer match the entry numbers.
  if (result == IDOK || TheImageList.Count < countBefore) FillImageList();
  // The constructor set RUN_SAVER, so this value means an entry test was asked for since. Closing
  // here leaves the mode in place for it.
  if (TheSession.RunMode == RUN_TEST_ENTRY) EndDlg(IDOK);
}

// Changes the value in memory only. A save made from this dialog uses it at once, while
// CONTROL.INI gets it when the dialog closes.
void SetupDialog::CmStoreImages(TMessage&) {
  TheStartupValues.StoreBitmaps = !TheStartupValues.StoreBitmaps;
  InvalidateRect(GetDlgItem(HWindow, STORE_IMAGES), nullptr, FALSE);
}

// Kept apart from StoreBitmaps: this can be ticked alone, but SaveAsNewSaver makes the setup
// program only when both are on.
void SetupDialog::CmMakeInstall(TMessage&) {
  TheStartupValues.MakeSetup = !TheStartupValues.MakeSetup;
  InvalidateRect(GetDlgItem(HWindow, MAKE_INSTALL), nullptr, FALSE);
}

// Touches only the button; the setting itself is written in Ok, so Cancel drops the change.
void SetupDialog::CmPasswordProtected(TMessage&) {
  setPassword_->Enable(passwordProtected_->GetCheck() == TCheckBox::BF_CHECKED);
}

void SetupDialog::CmSetPassword(TMessage&) {
  RunChangePasswordDialog();
}
