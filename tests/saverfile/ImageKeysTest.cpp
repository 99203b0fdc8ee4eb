/*
 * Exercises the image list's copy in CONTROL.INI, where the entries are the values of the keys
 * image1, image2 and so on in the saver's section. Loading fills TheImageList from image1 up to
 * the first gap, while storing and deleting act on the entry at Current and change list and file
 * together. They share TheImageList and TheStartupValues.SaverSection, so a test sets Current
 * before it stores or deletes. Key reads the file back independently of the list.
 */
#include "platform/kernel/Profile.h"
#include "platform/kernel/WindowsDirectory.h"
#include "saverfile/ImageKeys.h"
#include "tests/saverfile/RecordsFixture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include <sys/stat.h>

namespace {

constexpr char SECTION[] = "Screen Saver.Test";

// CONTROL.INI in a fresh Windows directory, and the saver's section set.
class ImageKeysTest : public testsupport::RecordsFixture {
 protected:
  // The section is set after the base SetUp, so that nothing the base prepares can overwrite it.
  // The environment variable is already in place, as members are built before SetUp runs.
  void SetUp() override {
    RecordsFixture::SetUp();
    ResetWindowsDirectory();
    TheStartupValues.SaverSection = SECTION;
  }
  void TearDown() override {
    ResetWindowsDirectory();
    RecordsFixture::TearDown();
  }

  void WriteControlIni(const std::string& text) { testsupport::WriteText(dir_.File("CONTROL.INI"), text); }

  static std::string Key(const std::string& key) {
    char buffer[300] = {};
    // The default "<missing>" tells an absent key from an empty one, and 300 bytes hold a full
    // 255-character entry uncut.
    GetPrivateProfileString(SECTION, key.c_str(), "<missing>", buffer, sizeof buffer, "CONTROL.INI");
    return buffer;
  }

  testsupport::TempDir dir_;
  // Has to follow dir_, whose path it takes: members are initialized in the order of declaration.
  testsupport::ScopedEnv windir_{"GLIMMER_WINDIR", dir_.Path().string()};
};

TEST_F(ImageKeysTest, LoadStopsAtTheFirstMissingKey) {
  // This section has no image3, so loading ends with 2 entries although image4 exists; the image3
  // of the other section does not fill the gap.
  WriteControlIni(
      "[Screen Saver.Test]\r\nimage1=/p/1.bmp,0,0,0,1,1,Floating\r\nimage2=/p/2.bmp,0,0,0,1,1,Centered\r\n"
      "image4=/p/4.bmp,0,0,0,1,1,Floating\r\n[Screen Saver.Other]\r\nimage3=/p/x.bmp\r\n");
  TheImageList.Current = 9;
  LoadImageKeys();
  EXPECT_EQ(TheImageList.Count, 2);
  EXPECT_EQ(TheImageList.Current, 1);
  EXPECT_EQ(TheImageList.Entries[1], "/p/1.bmp,0,0,0,1,1,Floating");
  EXPECT_EQ(TheImageList.Entries[2], "/p/2.bmp,0,0,0,1,1,Centered");
}

TEST_F(ImageKeysTest, NotFoundTextEndsTheListAndValuesAreCutTo143) {
  // The first 143 characters are "/p/" and 140 times x, so the cut falls inside the path and no
  // comma remains.
  const std::string longEntry = "/p/" + std::string(200, 'x') + ".bmp,0,0,0,1,1,Floating";
  WriteControlIni("[Screen Saver.Test]\nimage1=" + longEntry + "\nimage2=Not Found\nimage3=/p/3.bmp,1\n");
  LoadImageKeys();
  ASSERT_EQ(TheImageList.Count, 1);
  EXPECT_EQ(TheImageList.Entries[1], longEntry.substr(0, 143));
}

TEST_F(ImageKeysTest, LoadLeavesAListFromTheTrailerAlone) {
  WriteControlIni("[Screen Saver.Test]\nimage1=/p/1.bmp,0,0,0,1,1,Floating\n");
  // A list that already holds entries wins over the keys: image1 is neither loaded nor merged.
  SetEntries({"/p/stored.bmp,0,0,0,1,1,FloatingLocation=5000"});
  TheImageList.Current = 1;
  LoadImageKeys();
  EXPECT_EQ(TheImageList.Count, 1);
  EXPECT_EQ(TheImageList.Entries[1], "/p/stored.bmp,0,0,0,1,1,FloatingLocation=5000");
}

TEST_F(ImageKeysTest, LoadWithoutControlIniGivesAnEmptyList) {
  LoadImageKeys();
  EXPECT_EQ(TheImageList.Count, 0);
  EXPECT_EQ(TheImageList.Current, 1);
}

TEST_F(ImageKeysTest, StoreReplacesOrAppendsAndWritesTheKey) {
  WriteControlIni("; the maker's keys\n[Screen Saver.Test]\nFileSave=/home/u/\n");
  SetEntries({"/p/1.bmp,0,0,0,1,1,Floating"});

  TheImageList.Current = 2;  // the new entry after the last
  StoreCurrentEntry("/p/2.bmp,0,0,0,1,1,Floating");
  EXPECT_EQ(TheImageList.Count, 2);
  EXPECT_EQ(Key("image2"), "/p/2.bmp,0,0,0,1,1,Floating");

  TheImageList.Current = 1;
  StoreCurrentEntry("/p/1b.bmp,0,0,0,1,1,Centered");
  EXPECT_EQ(TheImageList.Count, 2);
  EXPECT_EQ(TheImageList.Entries[1], "/p/1b.bmp,0,0,0,1,1,Centered");
  EXPECT_EQ(Key("image1"), "/p/1b.bmp,0,0,0,1,1,Centered");

  // Past the end of the list: appended, so the keys keep having no gaps.
  TheImageList.Current = 9;
  // Count is 2, so position 9 is brought down to 3 and the key written is image3. A gap would make
  // the next load stop early.
  StoreCurrentEntry("/p/3.bmp,0,0,0,1,1,Floating");
  EXPECT_EQ(TheImageList.Current, 3);
  EXPECT_EQ(TheImageList.Count, 3);
  EXPECT_EQ(Key("image3"), "/p/3.bmp,0,0,0,1,1,Floating");
  EXPECT_EQ(Key("image9"), "<missing>");

  // The line that adds an entry is no entry.
  TheImageList.Current = 0;
  StoreCurrentEntry("/p/0.bmp,0,0,0,1,1,Floating");
  EXPECT_EQ(TheImageList.Count, 3);
  EXPECT_EQ(Key("FileSave"), "/home/u/");
  EXPECT_NE(testsupport::ReadText(dir_.File("CONTROL.INI")).find("; the maker's keys"), std::string::npos);
}

TEST_F(ImageKeysTest, StoreAtPosition51StopsAt50) {
  // With 50 places taken, position 51 falls back to 50 and replaces that entry. No CONTROL.INI
  // exists yet, so the store also has to create it.
  TheImageList.Count = MAX_IMAGES;
  TheImageList.Current = MAX_IMAGES + 1;
  StoreCurrentEntry("/p/51.bmp,0,0,0,1,1,Floating");
  EXPECT_EQ(TheImageList.Count, MAX_IMAGES);
  EXPECT_EQ(TheImageList.Current, MAX_IMAGES);
  EXPECT_EQ(TheImageList.Entries[50], "/p/51.bmp,0,0,0,1,1,Floating");
  EXPECT_EQ(Key("image50"), "/p/51.bmp,0,0,0,1,1,Floating");
  EXPECT_EQ(Key("image51"), "<missing>");
}

TEST_F(ImageKeysTest, DeleteMovesTheLaterEntriesUpAndRemovesTheLastKey) {
  WriteControlIni(
      "[Screen Saver.Test]\nimage1=e1\nimage2=e2\nimage3=e3\nimage4=e4\nPWProtected=1\n");
  LoadImageKeys();
  ASSERT_EQ(TheImageList.Count, 4);
  TheImageList.Current = 2;
  // e3 and e4 move to places 2 and 3. The key image4 has to go as well, or the next load would
  // find e4 twice and count 4 entries.
  DeleteCurrentEntry();
  EXPECT_EQ(TheImageList.Count, 3);
  EXPECT_EQ(TheImageList.Entries[1], "e1");
  EXPECT_EQ(TheImageList.Entries[2], "e3");
  EXPECT_EQ(TheImageList.Entries[3], "e4");
  EXPECT_EQ(Key("image1"), "e1");
  EXPECT_EQ(Key("image2"), "e3");
  EXPECT_EQ(Key("image3"), "e4");
  EXPECT_EQ(Key("image4"), "<missing>");
  EXPECT_EQ(Key("PWProtected"), "1");

  // What a next run loads is the shortened list.
  TheImageList = ImageList{};
  // The list had to be cleared first, because loading leaves a filled list as it is and would
  // prove nothing about the file.
  LoadImageKeys();
  EXPECT_EQ(TheImageList.Count, 3);
}

TEST_F(ImageKeysTest, DeleteOfNoStoredEntryDoesNothing) {
  WriteControlIni("[Screen Saver.Test]\nimage1=e1\nimage2=e2\n");
  LoadImageKeys();
  // One position before the first entry and one after the last.
  for (const std::int16_t current : {std::int16_t{0}, std::int16_t{3}}) {
    TheImageList.Current = current;
    DeleteCurrentEntry();
    EXPECT_EQ(TheImageList.Count, 2);
    EXPECT_EQ(Key("image2"), "e2");
  }
}

// A store or delete that does not reach the file leaves the list as the
// file has it, and says why.
TEST_F(ImageKeysTest, AChangeTheFileDoesNotTakeLeavesTheListAsItWas) {
  const std::string before = "[Screen Saver.Test]\nimage1=e1\nimage2=e2\n";
  const struct {
    const char* Name;
    mode_t Mode;
    const char* Entry;
    // Failed carries an errno. NotReadBack has none: an INI value ends at its line break, so this
    // entry cannot come back as it was given.
    SettingsWriteStatus Status;
    int Error;
  } cases[] = {
      {"read-only file", 0400, "/p/new.bmp,0,0,0,1,1,Floating", SettingsWriteStatus::Failed, EACCES},
      {"line break in the entry", 0600, "/p/a\nb.bmp,0,0,0,1,1,Floating", SettingsWriteStatus::NotReadBack, 0},
  };
  for (const auto& c : cases) {
    TheImageList = ImageList{};
    WriteControlIni(before);
    // The read-only case depends on the mode bits being enforced, which does not hold for root.
    ASSERT_EQ(::chmod(dir_.File("CONTROL.INI").c_str(), c.Mode), 0);
    LoadImageKeys();
    // Position 3 is the append place after two entries, so a store that went through would show as
    // Count 3.
    TheImageList.Current = 3;
    const SettingsWriteResult stored = StoreCurrentEntry(c.Entry);
    EXPECT_EQ(stored.Status, c.Status) << c.Name;
    EXPECT_EQ(stored.Error, c.Error) << c.Name;
    EXPECT_EQ(stored.Path, dir_.File("CONTROL.INI")) << c.Name;
    EXPECT_EQ(TheImageList.Count, 2) << c.Name;
    EXPECT_EQ(TheImageList.Entries[3], "") << c.Name;
  }

  // A delete from a read-only file changes neither the list nor the file.
  WriteControlIni(before);
  ASSERT_EQ(::chmod(dir_.File("CONTROL.INI").c_str(), 0400), 0);
  TheImageList = ImageList{};
  LoadImageKeys();
  TheImageList.Current = 1;
  EXPECT_EQ(DeleteCurrentEntry().Status, SettingsWriteStatus::Failed);
  EXPECT_EQ(TheImageList.Count, 2);
  EXPECT_EQ(TheImageList.Entries[1], "e1");
  EXPECT_EQ(testsupport::ReadText(dir_.File("CONTROL.INI")), before);
}

}  // namespace
