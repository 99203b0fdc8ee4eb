// The texts of a save: the path written for the file dialog's choice and
// the closing notice for the maker's options.
#include "maker/SaveAsNewSaver.h"
#include "maker/SaverSavedDialog.h"

#include <gtest/gtest.h>

namespace {

TEST(SaveAsNewSaverTest, OnlyTheFileNameIsUpperCasedAndGetsScrWhenItHasNone) {
  struct Case {
    const char* Chosen;
    const char* Written;
  };
  const Case cases[] = {
      {"/home/Me/savers/lake.scr", "/home/Me/savers/LAKE.SCR"},
      {"/home/Me/notes.txt", "/home/Me/NOTES.TXT.SCR"},
      {"/home/Me/My.scr.d/lake", "/home/Me/My.scr.d/LAKE.SCR"},  // a directory's ".scr" does not count
      {"gmtest.scr", "GMTEST.SCR"},
      {"/tmp/Two Words.Scr", "/tmp/TWO WORDS.SCR"},
  };
  for (const Case& c : cases) EXPECT_EQ(NewSaverPath(c.Chosen), c.Written) << c.Chosen;
}

// The last line says how the saver gets onto the desktop: the setup
// program when it was made, else glimmer-desktop with the saver's path as
// a shell word.
TEST(SaveAsNewSaverTest, TheNoticeNamesTheSetupProgramOnlyWhenItWasWantedAndPatched) {
  const std::string first =
      "You may need to close Desktop and re-open it to find your new saver in the saver list.";
  const std::string install = "\r\rTo put it on your desktop: glimmer-desktop install ";
  const std::string runSetup = "\r\rRun GMSETUP.EXE beside the saver to put it on your desktop.";
  struct Case {
    bool MakeSetup, StoreBitmaps, SetupPatched;
    std::string Path, Text;
  };
  const Case cases[] = {
      {false, true, false, "/home/me/LAKE.SCR", first + install + "/home/me/LAKE.SCR"},
      {false, false, false, "/tmp/TWO WORDS.SCR", first + install + "'/tmp/TWO WORDS.SCR'"},
      {true, false, false, "/s/A.SCR",
       first + "\r\rThe setup program was NOT created because the \"Store Bitmaps in Saver\" option was not selected." +
           install + "/s/A.SCR"},
      {true, true, true, "/s/A.SCR",
       first + "\r\rThe setup program GMSETUP.EXE was modified to install this screen saver." + runSetup},
      {true, true, false, "/s/A.SCR", first + install + "/s/A.SCR"},  // the setup program was missing, and the save said so
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SaverSavedDialog::NoticeText(c.MakeSetup, c.StoreBitmaps, c.SetupPatched, c.Path), c.Text)
        << c.MakeSetup << c.StoreBitmaps << c.SetupPatched;
  }
}

}  // namespace
