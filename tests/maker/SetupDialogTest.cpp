// The configuration dialog in the test's own process: what selecting a
// line of the image list does with the image settings hook, the reopening
// after a single-entry test (timer 99), Test, and what the dialog leaves
// when it goes.
#include "maker/SetupDialog.h"

#include "movie/MovieState.h"
#include "platform/owl/TListBox.h"
#include "platform/user/Controls.h"
#include "platform/kernel/Profile.h"
#include "tests/maker/MakerFixture.h"

#include <gtest/gtest.h>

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

struct HookCall {
  std::int16_t Current;
  int Selected;
  bool ParentIsDialog;
};

class SetupDialogTest : public testsupport::MakerFixture {
 protected:
  void SetUp() override {
    MakerFixture::SetUp();
    for (const char* entry : {"/p/a.bmp,0,0,0,1,1", "/p/b.bmp,0,0,0,1,1", "/p/c.bmp,0,0,0,1,1"}) {
      TheImageList.Entries[static_cast<std::size_t>(++TheImageList.Count)] = entry;
    }
    calls.clear();
  }
  // The hook records how it was called and then does what the test asks.
  void Hook(std::function<int()> then) {
    SetMakerDialogHooks({[this, then](TWindow* parent) {
                           calls.push_back({TheImageList.Current, TheMakerState.ImageListBox->GetSelIndex(),
                                            parent == app->MainWindow});
                           return then();
                         },
                         nullptr});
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

  std::optional<DialogApplication> app;
  std::vector<HookCall> calls;
};

TEST_F(SetupDialogTest, SelectingALineOpensTheImageSettingsForThatEntryAndRefillsTheListWhenItChanged) {
  int step = 0;
  Hook([&] {
    ++step;
    if (step == 1) {  // OK with a new entry
      TheImageList.Entries[static_cast<std::size_t>(++TheImageList.Count)] = "/p/d.bmp,0,0,0,1,1";
      return IDOK;
    }
    if (step == 2) {  // Cancel after a Delete: the count fell
      --TheImageList.Count;
      return IDCANCEL;
    }
    TheStartupValues.RunMode = RUN_TEST_ENTRY;  // Test in the image settings
    return IDCANCEL;
  });
  app.emplace();
  ASSERT_TRUE(app->Start());
  EXPECT_EQ(TheStartupValues.RunMode, RUN_SAVER);  // making the dialog set it
  EXPECT_EQ(Lines(), (std::vector<std::string>{"<Click here to add an image to the list>", "/p/a.bmp", "/p/b.bmp",
                                               "/p/c.bmp"}));
  Select(2);
  EXPECT_EQ(Lines().size(), 5u);
  Select(0);
  EXPECT_EQ(Lines().size(), 4u);
  HWND dialog = app->MainWindow->HWindow;
  Select(3);
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].Current, 2);
  EXPECT_EQ(calls[1].Current, 0);
  EXPECT_EQ(calls[2].Current, 3);
  EXPECT_TRUE(calls[0].ParentIsDialog);
  // The single-entry test ends the dialog so that its pass can run.
  EXPECT_FALSE(IsWindow(dialog));
  EXPECT_TRUE(PumpUntil(1000));
  app->Done();
}

TEST_F(SetupDialogTest, AfterASingleEntryTestTheEntryIsReopened300MsAfterTheDialogIsSetUp) {
  TheStartupValues.SingleEntryTest = true;
  TheMakerState.ReturnIndex = 2;
  TheImageList.Current = 5;  // what the test left; not read from the list
  Hook([] { return IDCANCEL; });
  app.emplace();
  ASSERT_TRUE(app->Start());
  const std::uint64_t start = PlatformClock().Now();
  EXPECT_FALSE(PumpUntil(start + 250));
  EXPECT_TRUE(calls.empty());
  EXPECT_FALSE(PumpUntil(start + 400));
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].Current, 5);
  EXPECT_EQ(calls[0].Selected, 2);
  // Timer 99 was killed: nothing more.
  EXPECT_FALSE(PumpUntil(start + 2000));
  EXPECT_EQ(calls.size(), 1u);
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
  EXPECT_EQ(TheStartupValues.RunMode, RUN_TEST_LIST);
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
    InputEvent altP;
    altP.VirtualKey = 'P';
    altP.AltDown = true;
    Fake->Add(at + 100, altP);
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

}  // namespace
