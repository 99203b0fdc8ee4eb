// The small dialogs run modally with typed input.
#include "maker/CenteredDialog.h"
#include "maker/NameSaverDialog.h"
#include "maker/SaveAsNewSaver.h"
#include "platform/commdlg/CommDlg.h"
#include "maker/SaverSavedDialog.h"

#include "platform/gdi/Gdi.h"
#include "platform/kernel/Profile.h"
#include "platform/user/Timers.h"
#include "platform/user/WindowDC.h"
#include "platform/user/WindowPlacement.h"
#include "tests/maker/MakerFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class SmallDialogsTest : public testsupport::MakerFixture {
 protected:
  void SetUp() override {
    MakerFixture::SetUp();
  }
};

// What a timer sees of the top-level window while a dialog is up.
std::string seen;
RECT seenRect;
RECT seenClient;
std::string seenText;

void LookAtActiveWindow(HWND, UINT, UINT id, DWORD) {
  KillTimer(nullptr, id);
  HWND dialog = GetActiveWindow();
  seen = GetWindowTitle(dialog);
  GetWindowRect(dialog, &seenRect);
  GetClientRect(dialog, &seenClient);
  seenText = GetDlgItemString(dialog, 101);
}

TEST_F(SmallDialogsTest, WithNoFolderSavedToYetTheSaveDialogStartsInTheFolderOfInstalledSavers) {
  testsupport::TempDir home;
  testsupport::ScopedEnv homeEnv("HOME", home.Path().string());
  testsupport::ScopedEnv dataEnv("XDG_DATA_HOME", std::nullopt);
  TheShowSettings.ImagePath = "/p/a.bmp";
  std::string directory, name;
  Step(PlatformClock().Now() + 100, [&](HWND fileDialog) {
    directory = GetDlgItemString(fileDialog, FILE_DIRECTORY);
    name = GetDlgItemString(fileDialog, FILE_NAME_EDIT);
    SendMessage(fileDialog, WM_COMMAND, IDCANCEL, 0);
  });
  SaveAsNewSaver(nullptr);
  EXPECT_EQ(name, "gmtest.scr");
  const std::string tail = "/glimmer/savers";
  ASSERT_GE(directory.size(), tail.size()) << directory;
  EXPECT_EQ(directory.substr(directory.size() - tail.size()), tail);
  EXPECT_TRUE(std::filesystem::is_directory(home.Path() / ".local/share/glimmer/savers"));  // made for it
}

TEST_F(SmallDialogsTest, TheDescriptionDialogOffersTheLastDescriptionAndStoresTheTypedOne) {
  WritePrivateProfileString("Screen Saver.Glimmer", "SaverDesc", "Old one", "CONTROL.INI");
  TheStartupValues.OwnDescription = "Lakes";
  SetTimer(nullptr, 1, 200, &LookAtActiveWindow);
  // The offered text is selected when the edit takes the focus: typing replaces it.
  Type(300, "New one");
  Key(400, VK_RETURN);
  NameSaverDialog dialog(nullptr);
  EXPECT_EQ(dialog.Execute(), IDOK);
  EXPECT_EQ(seen, "Lakes");  // the running program's description, not the template's caption
  EXPECT_EQ(seenText, "Old one");
  EXPECT_EQ(TheMakerState.NewDescription, "New one");
  EXPECT_NE(ControlIni().find("SaverDesc=New one"), std::string::npos);

  // Cancel writes nothing.
  Type(700, "Other");
  Key(800, VK_ESCAPE);
  EXPECT_EQ(NameSaverDialog(nullptr).Execute(), IDCANCEL);
  EXPECT_EQ(TheMakerState.NewDescription, "New one");
  EXPECT_NE(ControlIni().find("SaverDesc=New one"), std::string::npos);
}

// The description names the new saver's settings section: one that
// could not be found again is refused and the dialog stays; blanks at its
// ends are dropped.
TEST_F(SmallDialogsTest, TheDescriptionDialogRefusesABracketAndDropsBlanksAtTheEnds) {
  std::string box;
  std::string after;
  Type(300, "My]Saver");
  Key(400, VK_RETURN);
  Step(600, [&](HWND active) {
    box = GetWindowTitle(active) + " | " + GetDlgItemString(active, 21);
    SendMessage(active, WM_COMMAND, IDOK, 0);
  });
  Step(700, [&](HWND active) {
    after = GetWindowTitle(active);
    SetDlgItemText(active, NameSaverDialog::DESCRIPTION_EDIT, "  Summer holiday  ");
  });
  Key(800, VK_RETURN);
  EXPECT_EQ(NameSaverDialog(nullptr).Execute(), IDOK);
  EXPECT_EQ(box, "Unable to create new saver | The description \"My]Saver\" cannot be used: a ']' would end the "
                 "name of the saver's settings section [Screen Saver.DESCRIPTION] there. Please type another "
                 "description.");
  EXPECT_EQ(after, "Glimmer");
  EXPECT_EQ(TheMakerState.NewDescription, "Summer holiday");
  EXPECT_NE(ControlIni().find("SaverDesc=Summer holiday\n"), std::string::npos) << ControlIni();
}

TEST_F(SmallDialogsTest, TheQuestionAndTheNoticeAreCentredAndTheNoticeSaysWhatTheSaveDid) {
  SetTimer(nullptr, 1, 200, &LookAtActiveWindow);
  Key(300, VK_ESCAPE);
  EXPECT_EQ(CenteredDialog(nullptr, "FileExists").Execute(), IDCANCEL);
  EXPECT_EQ(seen, "File Already  Exists");
  // The client area's width centred, its middle at 480 / 2.3 = 209.
  EXPECT_EQ(seenRect.left, 320 - seenClient.right / 2);
  EXPECT_EQ(seenRect.top, 209 - seenClient.bottom / 2);

  TheStartupValues.MakeSetup = true;
  TheStartupValues.StoreBitmaps = false;
  SetTimer(nullptr, 2, 200, &LookAtActiveWindow);
  Key(700, VK_RETURN);
  EXPECT_EQ(SaverSavedDialog(nullptr, "/s/A.SCR").Execute(), IDCANCEL);  // its button is id 2
  EXPECT_EQ(seen, "Screen Saver File Created!");
  EXPECT_EQ(seenText, SaverSavedDialog::NoticeText(true, false, false, "/s/A.SCR"));
}

// The notice's text, its button and the whole dialog, as a timer saw them.
RECT noticeText, noticeButton, noticeDialog;

bool noticeWhole = false;

void LookAtNotice(HWND, UINT, UINT id, DWORD) {
  KillTimer(nullptr, id);
  HWND dialog = GetActiveWindow();
  HWND notice = GetDlgItem(dialog, SaverSavedDialog::NOTICE_TEXT);
  GetWindowRect(notice, &noticeText);
  // Whole when no line of the text, wrapped at its place's width, is
  // wider than the place.
  char text[1024] = {};
  GetWindowText(notice, text, sizeof text);
  RECT place;
  GetClientRect(notice, &place);
  HDC dc = GetDC(notice);
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessage(notice, WM_GETFONT, 0, 0)));
  RECT needed{0, 0, place.right, 0};
  DrawText(dc, text, -1, &needed, DT_CALCRECT | DT_CENTER | DT_WORDBREAK | DT_EXPANDTABS);
  SelectObject(dc, old);
  ReleaseDC(notice, dc);
  noticeWhole = needed.right <= place.right && needed.bottom <= place.bottom;
  GetWindowRect(GetDlgItem(dialog, IDCANCEL), &noticeButton);
  GetWindowRect(dialog, &noticeDialog);
}

// A long path wraps to more lines than the template's place holds: the
// text grows to hold them, and the button stays below it.
TEST_F(SmallDialogsTest, TheNoticeGrowsToHoldALongPathAndKeepsItsButtonBelowTheText) {
  TheStartupValues.MakeSetup = true;
  TheStartupValues.StoreBitmaps = false;
  std::uint64_t at = 0;
  int shortHeight = 0;
  for (const char* path : {"/s/A.SCR", "/home/somebody/a rather long folder name/and another one/LAKES AT NIGHT.SCR"}) {
    SCOPED_TRACE(path);
    at += 1000;
    SetTimer(nullptr, 3, 200, &LookAtNotice);
    Key(at + 300, VK_RETURN);
    SaverSavedDialog(nullptr, path).Execute();
    const int height = noticeText.bottom - noticeText.top;
    if (shortHeight == 0) {
      shortHeight = height;
    } else {
      EXPECT_GT(height, shortHeight + 20);
    }
    EXPECT_GE(noticeButton.top, noticeText.bottom);
    EXPECT_GE(noticeDialog.top, 0);
    EXPECT_LE(noticeDialog.bottom, 480);
  }
}

// A path without blanks is one word: wider than the text's place, the
// notice widens to show it whole, as far as the screen allows, with its
// button in the middle.
TEST_F(SmallDialogsTest, TheNoticeWidensForAPathWithoutBlanksUpToTheScreensWidth) {
  TheStartupValues.MakeSetup = false;
  const std::string wide = "/home/somebody/Ferien-Küste-2026-an-der-Nordsee/LEUCHTTURM.SCR";
  const std::string tooWide = "/home/somebody/" + std::string(150, 'x') + "/A.SCR";
  struct Case {
    std::string Path;
    bool Whole;  // every line of the text fits its place
  };
  std::uint64_t at = 0;
  int shortWidth = 0;
  int buttonOffset = 0;  // the button's middle from the dialog's, as the template has it
  for (const Case& c : {Case{"/s/A.SCR", true}, Case{wide, true}, Case{tooWide, false}}) {
    SCOPED_TRACE(c.Path);
    at += 1000;
    SetTimer(nullptr, 4, 200, &LookAtNotice);
    Key(at + 300, VK_RETURN);
    SaverSavedDialog(nullptr, c.Path).Execute();
    const int width = noticeText.right - noticeText.left;
    EXPECT_EQ(noticeWhole, c.Whole);
    EXPECT_GE(noticeButton.top, noticeText.bottom);
    const int offset = (noticeButton.left + noticeButton.right) / 2 - (noticeDialog.left + noticeDialog.right) / 2;
    EXPECT_GE(noticeDialog.left, 0);
    EXPECT_LE(noticeDialog.right, 640);
    if (shortWidth == 0) {
      shortWidth = width;
      buttonOffset = offset;
    } else {
      EXPECT_GT(width, shortWidth);
      EXPECT_NEAR(offset, buttonOffset, 1);
    }
  }
}

}  // namespace
