// The configuration dialog in the test's own process: what selecting a
// line of the image list opens (the image settings of its entry, and what
// the list shows after them), the reopening after a single-entry test
// (timer 99), Test, and what the dialog leaves when it goes.
#include "maker/SetupDialog.h"

#include "movie/MovieState.h"
#include "platform/owl/TListBox.h"
#include "platform/user/Controls.h"
#include "platform/kernel/Profile.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/WindowDC.h"
#include "platform/kernel/WindowsDirectory.h"
#include "session/Session.h"
#include "tests/maker/MakerFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

class DialogApplication : public TApplication {
 public:
  explicit DialogApplication(const char* resource = "ConfigDialog") : TApplication("Glimmer"), resource_(resource) {}
  void InitMainWindow() override { MainWindow = new SetupDialog(nullptr, resource_); }

 private:
  const char* resource_;
};

class SetupDialogTest : public testsupport::MakerFixture {
 protected:
  void SetUp() override {
    MakerFixture::SetUp();
    SetTimerQuantum(1);
    for (const char* entry : {"/p/a.bmp,0,0,0,1,1", "/p/b.bmp,0,0,0,2,1", "/p/c.bmp,0,0,0,3,1"}) {
      TheImageList.Entries[static_cast<std::size_t>(++TheImageList.Count)] = entry;
    }
  }
  bool PumpUntil(std::uint64_t end) { return MakerFixture::PumpUntil(end, &*app); }
  void Select(int index) {
    HWND dialog = app->MainWindow->HWindow;
    HWND list = GetDlgItem(dialog, 501);
    SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    SendMessage(dialog, WM_COMMAND, 501, CommandLParam(list, LBN_SELCHANGE));
  }
  std::vector<std::string> Lines() {
    std::vector<std::string> lines;
    for (int i = 0; i < TheMakerState.ImageListBox->GetCount(); ++i) {
      lines.push_back(TheMakerState.ImageListBox->GetString(i));
    }
    return lines;
  }
  static void Press(HWND dialog, int id) { SendMessage(dialog, WM_COMMAND, static_cast<WPARAM>(id), 0); }

  std::optional<DialogApplication> app;
};

TEST_F(SetupDialogTest, SelectingALineOpensTheImageSettingsOfItsEntryAndTheListFollowsWhatTheyDid) {
  app.emplace();
  ASSERT_TRUE(app->Start());
  EXPECT_EQ(TheSession.RunMode, RUN_SAVER);  // making the dialog set it
  EXPECT_EQ(Lines(), (std::vector<std::string>{"<Click here to add an image to the list>", "/p/a.bmp", "/p/b.bmp",
                                               "/p/c.bmp"}));
  HWND dialog = app->MainWindow->HWindow;
  // Line 2: entry 2's settings, over the configuration dialog; OK stores them.
  std::string seconds;
  HWND owner = nullptr;
  Step(PlatformClock().Now() + 100, [&](HWND settings) {
    seconds = GetDlgItemString(settings, 201);
    owner = GetParent(settings);
    SetDlgItemText(settings, 201, "7");
    Press(settings, IDOK);
  });
  Select(2);
  EXPECT_EQ(seconds, "2");
  EXPECT_EQ(owner, dialog);
  EXPECT_EQ(TheImageList.Entries[2], "/p/b.bmp,0,0,0,7,1");
  EXPECT_NE(ControlIni().find("image2=/p/b.bmp,0,0,0,7,1"), std::string::npos) << ControlIni();

  // Delete ends the settings with Cancel; the list is refilled all the same.
  Step(PlatformClock().Now() + 100, [&](HWND settings) { Press(settings, 401); });
  Step(PlatformClock().Now() + 200, [&](HWND question) {
    EXPECT_EQ(GetWindowString(question), "Confirm Deletion");
    Press(question, IDOK);
  });
  Select(1);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"<Click here to add an image to the list>", "/p/b.bmp", "/p/c.bmp"}));

  // Test in the settings ends the configuration dialog, so that its pass
  // can run the single-entry test.
  Step(PlatformClock().Now() + 100, [&](HWND settings) { Press(settings, 402); });
  Select(2);
  EXPECT_EQ(TheSession.RunMode, RUN_TEST_ENTRY);
  EXPECT_TRUE(TheSession.SingleEntryTest);
  EXPECT_EQ(TheMakerState.ReturnIndex, 2);
  EXPECT_FALSE(IsWindow(dialog));
  EXPECT_TRUE(PumpUntil(PlatformClock().Now() + 1000));
  app->Done();
}

// However the image settings end, the keyboard is back on the list, so
// Down and Enter go on from the line that was selected.
TEST_F(SetupDialogTest, TheFocusGoesBackToTheImageListWhenTheImageSettingsEnd) {
  struct Case {
    const char* Name;
    int Line;
    int AnswerAt;  // ms after the selection
    int Button;    // pressed in the window that is active then
  };
  const Case cases[] = {
      {"a new entry's file dialog cancelled", 0, 400, IDCANCEL},
      {"an entry's settings cancelled", 1, 100, IDCANCEL},
      {"an entry's settings taken", 2, 100, IDOK},
  };
  app.emplace();
  ASSERT_TRUE(app->Start());
  HWND list = GetDlgItem(app->MainWindow->HWindow, 501);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    SetFocus(list);
    Step(PlatformClock().Now() + static_cast<std::uint64_t>(c.AnswerAt), [&](HWND active) { Press(active, c.Button); });
    Select(c.Line);
    EXPECT_FALSE(PumpUntil(PlatformClock().Now() + 100));
    EXPECT_EQ(GetFocus(), list);
  }
  app->Done();
}

TEST_F(SetupDialogTest, AfterASingleEntryTestTheEntryIsReopened300MsAfterTheDialogIsSetUpWithTheTestedSettings) {
  TheSession.SingleEntryTest = true;
  TheMakerState.ReturnIndex = 2;
  TheImageList.Current = 2;
  TheShowSettings.ImagePath = "/p/edited.bmp";  // what the test showed, not stored
  TheShowSettings.Seconds = 42;
  app.emplace();
  ASSERT_TRUE(app->Start());
  const std::uint64_t start = PlatformClock().Now();
  HWND dialog = app->MainWindow->HWindow;
  std::vector<std::string> seen;
  int selected = -1;
  Step(start + 290, [&](HWND active) { seen.push_back(GetWindowString(active)); });
  Step(start + 310, [&](HWND active) {
    seen.push_back(GetWindowString(active));
    seen.push_back(GetDlgItemString(active, 201));
    selected = static_cast<int>(SendMessage(GetDlgItem(dialog, 501), LB_GETCURSEL, 0, 0));
    Press(active, IDCANCEL);
  });
  // Timer 99 was killed: the settings open once.
  Step(start + 1500, [&](HWND active) { seen.push_back(GetWindowString(active)); });
  EXPECT_FALSE(PumpUntil(start + 2000));
  EXPECT_EQ(seen, (std::vector<std::string>{"Glimmer Configuration", "Image Options", "42", "Glimmer Configuration"}));
  EXPECT_EQ(selected, 2);
  EXPECT_FALSE(TheSession.SingleEntryTest);
  EXPECT_EQ(TheShowSettings.ImagePath, "/p/edited.bmp");
  EXPECT_EQ(TheImageList.Entries[2], "/p/b.bmp,0,0,0,2,1");  // Cancel stored nothing
  app->Done();
}

TEST_F(SetupDialogTest, TestAsksForTheWholeListAndTheDialogLeavesItsOptionsAndNoObjects) {
  TheShowSettings.ImagePath = "/p/a.bmp";
  TheImageList.Current = 3;
  const std::size_t objectsBefore = GdiLiveObjectCount();
  app.emplace();
  ASSERT_TRUE(app->Start());
  EXPECT_NE(TheMakerState.GrayPen, nullptr);
  EXPECT_NE(TheMakerState.LogoBitmapHandle, nullptr);
  HWND dialog = app->MainWindow->HWindow;
  TheStartupValues.MakeSetup = true;
  SendMessage(dialog, WM_COMMAND, 104, CommandLParam(GetDlgItem(dialog, 104), BN_CLICKED));
  EXPECT_EQ(TheSession.RunMode, RUN_TEST_LIST);
  EXPECT_EQ(TheImageList.Current, 1);
  EXPECT_TRUE(PumpUntil(1000));
  app->Done();
  EXPECT_EQ(TheMakerState.GrayPen, nullptr);
  EXPECT_EQ(TheMakerState.ImageListBox, nullptr);
  EXPECT_EQ(GdiLiveObjectCount(), objectsBefore);
  const std::string ini = ControlIni();
  EXPECT_NE(ini.find("MakeSetup=1"), std::string::npos) << ini;
  EXPECT_NE(ini.find("StoreBitmaps=1"), std::string::npos) << ini;
}

TEST_F(SetupDialogTest, AListLineTooWideForItsBoxShowsTheEndOfItsPath) {
  // Enough entries for the scroll bar, which takes room from the lines.
  const std::string path = "/home/someone/a/rather/long/row/of/folders/Ferien Küste 2026/02 Möwe.jpg";
  for (int n = TheImageList.Count + 1; n <= 12; ++n) {
    TheImageList.Entries[static_cast<std::size_t>(++TheImageList.Count)] = path + ",0,0,0,1,1,Floating";
  }
  app.emplace();
  ASSERT_TRUE(app->Start());
  const std::vector<std::string> lines = Lines();
  ASSERT_EQ(lines.size(), 13u);
  EXPECT_EQ(lines[1], "/p/a.bmp");  // a short path as it is
  const std::string& shown = lines[12];
  EXPECT_EQ(shown.rfind("\xE2\x80\xA6/", 0), 0u) << shown;
  EXPECT_EQ(shown.substr(shown.size() - std::string("/02 Möwe.jpg").size()), "/02 Möwe.jpg") << shown;
  // It fits the line left of the scroll bar, in the list's font.
  HWND list = GetDlgItem(app->MainWindow->HWindow, 501);
  RECT line;
  SendMessage(list, LB_GETITEMRECT, 12, reinterpret_cast<LPARAM>(&line));
  HDC dc = GetDC(list);
  SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessage(list, WM_GETFONT, 0, 0)));
  SIZE size{};
  GetTextExtentPoint(dc, shown.c_str(), static_cast<int>(shown.size()), &size);
  ReleaseDC(list, dc);
  EXPECT_LE(size.cx + 2, line.right - line.left) << shown;
  EXPECT_EQ(TheImageList.Entries[12], path + ",0,0,0,1,1,Floating");  // the entry keeps its path
}

TEST_F(SetupDialogTest, AMadeSaversSetupShowsTheStoredStateAndOnlyOkWritesIt) {
  TheStartupValues.IsMadeSaver = true;
  TheStartupValues.OwnDescription = "Lakes";
  TheStartupValues.SaverSection = "Screen Saver.Lakes";
  WritePrivateProfileString("Screen Saver.Lakes", "PWProtected", "1", "CONTROL.INI");
  struct Case {
    int EndKey;
    const char* Written;
  };
  // Alt+P unchecks "Password Protected"; Esc leaves the file as it was,
  // Enter (OK) writes the new state.
  const Case cases[] = {{VK_ESCAPE, "PWProtected=1"}, {VK_RETURN, "PWProtected=0"}};
  std::uint64_t at = 0;
  for (const Case& c : cases) {
    app.emplace("SaverSetupDialog");
    ASSERT_TRUE(app->Start());
    HWND dialog = app->MainWindow->HWindow;
    EXPECT_EQ(GetDlgItemString(dialog, 105), "Lakes");
    EXPECT_EQ(IsDlgButtonChecked(dialog, 601), BST_CHECKED);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, 602)));
    at = PlatformClock().Now();
    Fake->Add(at + 100, testsupport::KeyDownEvent('P', {.Alt = true}));
    Key(at + 400, c.EndKey);
    EXPECT_FALSE(PumpUntil(at + 300));
    EXPECT_EQ(IsDlgButtonChecked(dialog, 601), BST_UNCHECKED);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, 602)));  // follows the check box at once
    EXPECT_TRUE(PumpUntil(at + 1000)) << c.EndKey;
    app->Done();
    app.reset();
    EXPECT_NE(ControlIni().find(c.Written), std::string::npos) << c.EndKey;
  }
}

// A made saver's OK that CONTROL.INI does not take (a directory in its
// place; a section that could not be read back, as an older saver
// described "My]Saver" has) is said, and the dialog stays.
TEST_F(SetupDialogTest, AMadeSaversOkThatDoesNotReadBackIsSaidAndTheDialogStays) {
  TheStartupValues.IsMadeSaver = true;
  const std::string ini = WindowsDirectory() + "CONTROL.INI";
  const struct {
    const char* Section;
    const char* Reason;
  } cases[] = {{"Screen Saver.Lakes", "Is a directory"}, {"Screen Saver.My]Saver", "Invalid argument"}};
  for (const auto& c : cases) {
    TheStartupValues.SaverSection = c.Section;
    const bool directory = std::string(c.Reason) == "Is a directory";
    if (directory) std::filesystem::create_directory(ini);
    app.emplace("SaverSetupDialog");
    ASSERT_TRUE(app->Start());
    const std::string caption = GetWindowString(app->MainWindow->HWindow);
    const std::uint64_t at = PlatformClock().Now();
    std::string box;
    std::string after;
    Step(at + 200, [&](HWND active) {
      box = GetDlgItemString(active, 21);
      Press(active, IDOK);
    });
    Step(at + 300, [&](HWND active) { after = GetWindowString(active); });
    Key(at + 100, VK_RETURN);
    Key(at + 400, VK_ESCAPE);
    EXPECT_TRUE(PumpUntil(at + 1000));
    EXPECT_NE(box.find("Password Protected could not be written to " + ini + ": " + c.Reason), std::string::npos)
        << box;
    EXPECT_EQ(after, caption) << c.Section;
    app->Done();
    app.reset();
    if (directory) std::filesystem::remove(ini);
  }
  EXPECT_EQ(ControlIni(), "") << "no section that cannot be found again";
}

// The maker's options are written as it closes; when that fails the user
// is asked, and Retry writes them once the file can be written.
TEST_F(SetupDialogTest, OptionsThatCannotBeWrittenAtTheCloseAreSaidAndRetried) {
  const std::string ini = WindowsDirectory() + "CONTROL.INI";
  std::filesystem::create_directory(ini);
  app.emplace();
  ASSERT_TRUE(app->Start());
  TheStartupValues.MakeSetup = true;
  const std::uint64_t at = PlatformClock().Now();
  std::string box;
  Step(at + 200, [&](HWND active) {
    box = GetDlgItemString(active, 21);
    std::filesystem::remove(ini);
    Press(active, IDRETRY);
  });
  Key(at + 100, VK_ESCAPE);
  EXPECT_TRUE(PumpUntil(at + 1000));
  app->Done();
  EXPECT_NE(box.find("Make Install Program could not be written to " + ini + ": Is a directory"), std::string::npos)
      << box;
  EXPECT_NE(ControlIni().find("MakeSetup=1"), std::string::npos) << ControlIni();
}

}  // namespace
