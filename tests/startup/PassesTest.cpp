// The pass loop with window types of the test's own standing in for the
// saver window and the configuration dialog.
#include "startup/ProgramEntry.h"
#include "startup/ProgramReset.h"

#include "platform/owl/TApplication.h"
#include "platform/user/MessageQueue.h"
#include "saver/SaverState.h"
#include "session/Session.h"
#include "saver/SlideShowWindow.h"
#include "saverfile/ImageList.h"
#include "saverfile/ShowSettings.h"
#include "saverfile/StartupValues.h"
#include "startup/MainWindows.h"
#include "tests/support/PlatformFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Windows leave their traces here because the tests hold no pointer to them. One line is added for
// each SetupWindow, so the order of the lines is the order of the passes.
std::vector<std::string> log;

// Closes itself as soon as it runs, after doing what the test asks.
class ScriptedWindow : public TWindow {
 public:
  ScriptedWindow(std::string name, std::function<void()> onRun)
      : TWindow(nullptr, name.c_str()), name_(std::move(name)), onRun_(std::move(onRun)) {
    Attr.Style = WS_POPUP;
  }
  const char* GetClassName() override { return "ScriptedWindow"; }
  // Records the run mode and settings before onRun_ runs, so a line shows what the pass handed to
  // the window and not what the script then changes.
  void SetupWindow() override {
    log.push_back(name_ + " mode " + std::to_string(TheSession.RunMode) + " path " +
                  TheShowSettings.ImagePath + (TheShowSettings.UseBuiltInImage ? " builtin" : ""));
    if (onRun_) onRun_();
    // Posted, not closed on the spot, so setup finishes first and the message loop then takes the
    // close that ends the pass.
    PostMessage(HWindow, WM_CLOSE, 0, 0);
  }

 private:
  std::string name_;
  std::function<void()> onRun_;
};

class PassesTest : public testsupport::PlatformFixture {
 protected:
  void SetUp() override {
    PlatformFixture::SetUp();
    log.clear();
    ResetProgramRecords();
  }
  void TearDown() override {
    // The makers outlive a test but capture its locals by reference, so they must be dropped
    // before another test can call them.
    SetMainWindowMakers({});
    PlatformFixture::TearDown();
  }
  void AddEntries(std::initializer_list<const char*> entries) {
    // The count is raised before it is used as the index, so entries start at index 1 and Current
    // = 1 names the first one added.
    for (const char* e : entries) TheImageList.Entries[++TheImageList.Count] = e;
    TheImageList.Current = 1;
  }
};

TEST_F(PassesTest, ASaverRunIsOnePassWithTheSaverWindow) {
  int dialogs = 0;
  SetMainWindowMakers({[] { return new ScriptedWindow("saver", nullptr); },
                       [&](bool) { ++dialogs; return new ScriptedWindow("dialog", nullptr); }});
  TheSession.RunMode = RUN_SAVER;
  EXPECT_EQ(RunPasses(), 0);
  // The list is empty, so the path is blank: the space after "path" and the one before "builtin"
  // stand side by side.
  EXPECT_EQ(log, std::vector<std::string>{"saver mode 0 path  builtin"});
  EXPECT_EQ(dialogs, 0);
}

TEST_F(PassesTest, ATestFromTheDialogRunsTheSaverAndThenTheDialogAgain) {
  AddEntries({"a.bmp,0,0,0,1,1,,Floating", "b.bmp,1,2,3,4,5,Flip"});
  int dialogs = 0;
  // Starts at the opposite of the expected value, so the check fails if the dialog maker is never
  // called.
  bool madeSaverAsked = true;
  SetMainWindowMakers({
      [] { return new ScriptedWindow("saver", [] { ProgramShowSession().Run.ShowEnding = true; }); },
      [&](bool madeSaver) {
        madeSaverAsked = madeSaver;
        ++dialogs;
        // The configuration dialog sets the run mode to 0 when it is made;
        // the first one's "Test" asks for the whole list.
        TheSession.RunMode = RUN_SAVER;
        // The count has already gone up, so 1 means the first dialog. The inner lambda copies test
        // because it runs after this maker has returned.
        const bool test = dialogs == 1;
        return new ScriptedWindow("dialog", [test] {
          if (test) {
            TheSession.RunMode = RUN_TEST_LIST;
            // Sends the list back to its start: the first pass took a.bmp, the test pass takes
            // a.bmp again, and the second dialog's pass moves on to b.bmp.
            TheImageList.Current = 1;
          }
        });
      }});
  TheSession.RunMode = RUN_CONFIGURE;
  EXPECT_EQ(RunPasses(), 0);
  // Each pass parses one entry; the test pass's window sees mode 1 already.
  EXPECT_EQ(log, (std::vector<std::string>{"dialog mode 0 path a.bmp", "saver mode 1 path a.bmp",
                                           "dialog mode 0 path b.bmp"}));
  EXPECT_FALSE(madeSaverAsked);
  EXPECT_FALSE(ProgramShowSession().Run.ShowEnding);  // every pass starts with it clear
}

TEST_F(PassesTest, ASingleEntryTestParsesNothingAndMadeSaversGetTheirOwnDialog) {
  AddEntries({"a.bmp,0,0,0,1,1,,Floating"});
  TheStartupValues.IsMadeSaver = true;
  TheSession.SingleEntryTest = true;
  // Differs from the list's a.bmp, so the log tells whether the pass kept the settings in memory
  // or parsed the entry.
  TheShowSettings.ImagePath = "edited.bmp";
  bool madeSaverAsked = false;
  SetMainWindowMakers({[] {
                         // Cleared while the saver is made, so the next pass parses again and its
                         // dialog sees a.bmp.
                         TheSession.SingleEntryTest = false;
                         return new ScriptedWindow("saver", nullptr);
                       },
                       [&](bool madeSaver) {
                         madeSaverAsked = madeSaver;
                         TheSession.RunMode = RUN_SAVER;
                         return new ScriptedWindow("dialog", nullptr);
                       }});
  TheSession.RunMode = RUN_TEST_ENTRY;
  EXPECT_EQ(RunPasses(), 0);
  EXPECT_EQ(log, (std::vector<std::string>{"saver mode 1 path edited.bmp", "dialog mode 0 path a.bmp"}));
  EXPECT_TRUE(madeSaverAsked);
}

TEST_F(PassesTest, APassWithoutAMainWindowEndsTheProgramInsteadOfLooping) {
  SetMainWindowMakers({});
  TheSession.RunMode = RUN_CONFIGURE;
  EXPECT_EQ(RunPasses(), 1);
}

}  // namespace
