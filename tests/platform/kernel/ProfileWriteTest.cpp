/*
 * Checks writing of profile files: an edit touches only its own lines, and a write that fails
 * leaves the old content whole. The parameterised test runs single edits on two sample texts and
 * compares the complete result. The other tests look at the file itself: its mode, owner, inode
 * and links, and what else lies in its directory. A changed file is replaced by a new copy, so
 * whatever belongs to the old one has to be carried over.
 */
#include "platform/kernel/Profile.h"
#include "tests/platform/kernel/WindowsDirFixture.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Has CRLF line ends, a duplicate key, a line without an equals sign, a blank line between
// sections and blanks around one equals sign; each of them is something an edit could disturb.
constexpr const char* WINDOWS_STYLE =
    "; top comment\r\n"
    "[Screen Saver.Demo]\r\n"
    "Image1=a.bmp\r\n"
    "dup=first\r\n"
    "dup=second\r\n"
    "bare line\r\n"
    "\r\n"
    "[Other]\r\n"
    "x = 1\r\n";

// Has plain line feeds and no end on its last line, so anything added must first end that line.
constexpr const char* UNIX_UNENDED = "[s]\nk=1";

// One edit and the full text it must leave. A null Value deletes the key, and a null Key deletes
// the section. Name becomes part of the test's name, so it must be unique and made of letters,
// digits or underscores.
struct EditCase {
  const char* Name;
  const char* Original;
  const char* Section;
  const char* Key;
  const char* Value;
  const char* Expected;
};

class ProfileEditTest : public WindowsDirTest, public testing::WithParamInterface<EditCase> {};

// Every edit changes only its own lines: the rest of the file, line ends
// included, must come back byte for byte.
TEST_P(ProfileEditTest, ChangesOnlyItsLines) {
  const EditCase& c = GetParam();
  testsupport::WriteText(InWindowsDir("CONTROL.INI"), c.Original);
  EXPECT_TRUE(WritePrivateProfileString(c.Section, c.Key, c.Value, "CONTROL.INI"));
  EXPECT_EQ(testsupport::ReadText(InWindowsDir("CONTROL.INI")), c.Expected);
}

// A replacement starts right after the equals sign, so "x = 1" becomes "x =2". A new key goes
// after the section's last line that isn't blank, and a new section gets a blank line before it
// and the file's own line ends. Deleting a section also takes the blank line that follows it. A
// value stops at its first line break, so it can't bring in further lines or sections. After an
// unended last line, a new key stays unended too, while a new section is ended.
INSTANTIATE_TEST_SUITE_P(
    Edits, ProfileEditTest,
    testing::Values(
        EditCase{"ReplaceInPlaceWhateverTheCase", WINDOWS_STYLE, "screen saver.demo", "IMAGE1", "b.bmp",
                 "; top comment\r\n[Screen Saver.Demo]\r\nImage1=b.bmp\r\ndup=first\r\ndup=second\r\n"
                 "bare line\r\n\r\n[Other]\r\nx = 1\r\n"},
        EditCase{"ReplaceKeepsTextBeforeEquals", WINDOWS_STYLE, "Other", "X", "2",
                 "; top comment\r\n[Screen Saver.Demo]\r\nImage1=a.bmp\r\ndup=first\r\ndup=second\r\n"
                 "bare line\r\n\r\n[Other]\r\nx =2\r\n"},
        EditCase{"ReplaceFirstOfDuplicates", WINDOWS_STYLE, "Screen Saver.Demo", "dup", "new",
                 "; top comment\r\n[Screen Saver.Demo]\r\nImage1=a.bmp\r\ndup=new\r\ndup=second\r\n"
                 "bare line\r\n\r\n[Other]\r\nx = 1\r\n"},
        EditCase{"NewKeyBeforeBlankSeparator", WINDOWS_STYLE, "Screen Saver.Demo", "Image2", "c.bmp",
                 "; top comment\r\n[Screen Saver.Demo]\r\nImage1=a.bmp\r\ndup=first\r\ndup=second\r\n"
                 "bare line\r\nImage2=c.bmp\r\n\r\n[Other]\r\nx = 1\r\n"},
        EditCase{"BareLineIsNoKey", WINDOWS_STYLE, "Screen Saver.Demo", "bare line", "v",
                 "; top comment\r\n[Screen Saver.Demo]\r\nImage1=a.bmp\r\ndup=first\r\ndup=second\r\n"
                 "bare line\r\nbare line=v\r\n\r\n[Other]\r\nx = 1\r\n"},
        EditCase{"NewKeyInLastSection", WINDOWS_STYLE, "other", "y", "3",
                 "; top comment\r\n[Screen Saver.Demo]\r\nImage1=a.bmp\r\ndup=first\r\ndup=second\r\n"
                 "bare line\r\n\r\n[Other]\r\nx = 1\r\ny=3\r\n"},
        EditCase{"NewSectionAtEndWithFileLineEnds", WINDOWS_STYLE, "Screensaver", "Password", "XYZ",
                 "; top comment\r\n[Screen Saver.Demo]\r\nImage1=a.bmp\r\ndup=first\r\ndup=second\r\n"
                 "bare line\r\n\r\n[Other]\r\nx = 1\r\n\r\n[Screensaver]\r\nPassword=XYZ\r\n"},
        EditCase{"NullValueDeletesEveryDuplicate", WINDOWS_STYLE, "Screen Saver.Demo", "DUP", nullptr,
                 "; top comment\r\n[Screen Saver.Demo]\r\nImage1=a.bmp\r\n"
                 "bare line\r\n\r\n[Other]\r\nx = 1\r\n"},
        EditCase{"NullKeyDeletesSection", WINDOWS_STYLE, "screen saver.demo", nullptr, nullptr,
                 "; top comment\r\n[Other]\r\nx = 1\r\n"},
        EditCase{"DeletingMissingKeyChangesNothing", WINDOWS_STYLE, "Other", "nothere", nullptr, WINDOWS_STYLE},
        EditCase{"ValueEndsAtLineBreak", WINDOWS_STYLE, "Other", "x", "2\r\n[Evil]\r\nk=v",
                 "; top comment\r\n[Screen Saver.Demo]\r\nImage1=a.bmp\r\ndup=first\r\ndup=second\r\n"
                 "bare line\r\n\r\n[Other]\r\nx =2\r\n"},
        EditCase{"NewKeyAfterUnendedLastLine", UNIX_UNENDED, "S", "new", "2", "[s]\nk=1\nnew=2"},
        EditCase{"NewSectionAfterUnendedLastLine", UNIX_UNENDED, "t", "new", "2", "[s]\nk=1\n\n[t]\nnew=2\n"},
        EditCase{"ReplaceUnendedLastLine", UNIX_UNENDED, "s", "k", "22", "[s]\nk=22"}),
    [](const testing::TestParamInfo<EditCase>& param) { return std::string(param.param.Name); });

class ProfileWriteTest : public WindowsDirTest {
 protected:
  std::string Ini() const { return InWindowsDir("CONTROL.INI"); }
  // The mask keeps the set-id and sticky bits as well as the permissions. If stat fails, the
  // zeroed status gives mode 0 and the test is marked as failed.
  static mode_t ModeOf(const std::string& path) {
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
    return status.st_mode & 07777;
  }
  // Directory order is unspecified, so the names are sorted to compare with a fixed list. A
  // leftover file of any name then shows up.
  std::vector<std::string> FilesInWindowsDir() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_.Path())) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(ProfileWriteTest, NewFileIsForItsOwnerOnly) {
  ASSERT_TRUE(WritePrivateProfileString("Screensaver", "Password", "XYZ", "CONTROL.INI"));
  EXPECT_EQ(testsupport::ReadText(Ini()), "[Screensaver]\nPassword=XYZ\n");
  EXPECT_EQ(ModeOf(Ini()), 0600u);
}

TEST_F(ProfileWriteTest, ExistingFileKeepsItsMode) {
  testsupport::WriteText(Ini(), "[s]\nk=1\n");
  // 0644 differs from the 0600 of a new file, so a replacement that didn't copy the old mode would
  // be noticed.
  ASSERT_EQ(::chmod(Ini().c_str(), 0644), 0);
  ASSERT_TRUE(WritePrivateProfileString("s", "k", "2", "CONTROL.INI"));
  EXPECT_EQ(ModeOf(Ini()), 0644u);
  // The lock file is meant to stay; only the temporary copy must be gone.
  EXPECT_EQ(FilesInWindowsDir(), (std::vector<std::string>{".CONTROL.INI.lock", "CONTROL.INI"}))
      << "temporary file left behind";
}

TEST_F(ProfileWriteTest, FlushAndDeletesNeverCreateAFile) {
  // Three nulls ask for a flush, which succeeds with nothing to do. Deleting from a file that
  // doesn't exist succeeds too, since the key is already absent.
  EXPECT_TRUE(WritePrivateProfileString(nullptr, nullptr, nullptr, "CONTROL.INI"));
  EXPECT_TRUE(WritePrivateProfileString("s", "k", nullptr, "CONTROL.INI"));
  EXPECT_TRUE(WritePrivateProfileString("s", nullptr, nullptr, "CONTROL.INI"));
  EXPECT_FALSE(fs::exists(Ini()));

  testsupport::WriteText(Ini(), "[s]\r\nk=1\r\n");
  EXPECT_TRUE(WritePrivateProfileString(nullptr, nullptr, nullptr, "CONTROL.INI"));
  EXPECT_EQ(testsupport::ReadText(Ini()), "[s]\r\nk=1\r\n");
}

TEST_F(ProfileWriteTest, WrittenValueReadsBack) {
  // The names are written in one letter case and read in another. The second write adds its key to
  // the section that the first one made.
  ASSERT_TRUE(WritePrivateProfileString("Screen Saver.Demo", "image1", "x.bmp,1,2,3,4,5,Flip", "CONTROL.INI"));
  ASSERT_TRUE(WritePrivateProfileString("Screen Saver.Demo", "PWProtected", "1", "CONTROL.INI"));
  char buffer[144];
  GetPrivateProfileString("screen saver.demo", "Image1", "", buffer, sizeof buffer, "CONTROL.INI");
  EXPECT_STREQ(buffer, "x.bmp,1,2,3,4,5,Flip");
  EXPECT_EQ(GetPrivateProfileInt("Screen Saver.Demo", "pwprotected", 0, "CONTROL.INI"), 1u);
}

TEST_F(ProfileWriteTest, KeepsLongLines) {
  const std::string before = "[s]\n; " + std::string(3000, 'c') + "\nlong=" + std::string(4000, 'v') + "\n";
  testsupport::WriteText(Ini(), before);
  ASSERT_TRUE(WritePrivateProfileString("s", "k", "1", "CONTROL.INI"));
  // The new key follows the long value, and the thousands of bytes before it come back unchanged.
  EXPECT_EQ(testsupport::ReadText(Ini()), before + "k=1\n");
}

TEST_F(ProfileWriteTest, ReplacesTheFileALinkNames) {
  testsupport::TempDir elsewhere;
  testsupport::WriteText(elsewhere.File("real.ini"), "[s]\nk=1\n");
  fs::create_symlink(elsewhere.File("real.ini"), Ini());
  // A rename onto the link's own name would put a plain file in its place. The write has to follow
  // the link and replace the file it names, in that file's directory.
  ASSERT_TRUE(WritePrivateProfileString("s", "k", "2", "CONTROL.INI"));
  EXPECT_TRUE(fs::is_symlink(Ini()));
  EXPECT_EQ(testsupport::ReadText(elsewhere.File("real.ini")), "[s]\nk=2\n");
}

TEST_F(ProfileWriteTest, MissingDirectoryFails) {
  const std::string path = InWindowsDir("missing/CONTROL.INI");
  // A missing directory is an error; the write doesn't create it.
  EXPECT_FALSE(WritePrivateProfileString("s", "k", "1", path.c_str()));
}

TEST_F(ProfileWriteTest, ReadOnlyDirectoryFailsAndKeepsOldFile) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only directories; see WriteCutShort";
  testsupport::WriteText(Ini(), "[s]\nk=old\n");
  // Without write permission on the directory, neither a lock nor a temporary file can be created
  // in it. The mode goes back to 0700 after the call so that entries can be removed again.
  ASSERT_EQ(::chmod(dir_.Path().c_str(), 0500), 0);
  EXPECT_FALSE(WritePrivateProfileString("s", "k", "new", "CONTROL.INI"));
  ::chmod(dir_.Path().c_str(), 0700);
  EXPECT_EQ(testsupport::ReadText(Ini()), "[s]\nk=old\n");
}

// A write that the system cuts short (here by a file-size limit, which
// also binds root) must fail and leave the old file whole.
TEST_F(ProfileWriteTest, WriteCutShortFailsAndKeepsOldFile) {
  testsupport::WriteText(Ini(), "[s]\nk=old\n");
  rlimit saved {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // A write past the limit raises SIGXFSZ, which ends the process by default. With the signal
  // ignored, the write returns an error that the code under test can handle.
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // Only the soft limit is lowered, so that it can be raised again without privileges.
  small.rlim_cur = 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);

  // 10000 bytes cross the limit of 4096, so part of the new copy can be written before the
  // failure.
  const std::string big(10000, 'x');
  // The result is kept and checked only after the limit and the handler are restored, because both
  // apply to the whole process, the test's own output included.
  const BOOL result = WritePrivateProfileString("s", "k", big.c_str(), "CONTROL.INI");

  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(result);
  EXPECT_EQ(testsupport::ReadText(Ini()), "[s]\nk=old\n");
  EXPECT_EQ(FilesInWindowsDir(), (std::vector<std::string>{".CONTROL.INI.lock", "CONTROL.INI"}))
      << "temporary file left behind";
}

// A name written with blanks at an end is found again: the second write
// replaces the first instead of adding another copy of the section.
TEST_F(ProfileWriteTest, ANameWithBlanksAtItsEndsReadsBackAndIsWrittenOnce) {
  for (const char* section : {"Screen Saver.Summer holiday at the seaside ", " Leading"}) {
    ASSERT_TRUE(WritePrivateProfileString(section, "PWProtected", "0", "CONTROL.INI"));
    ASSERT_TRUE(WritePrivateProfileString(section, "PWProtected", "1", "CONTROL.INI"));
    EXPECT_EQ(GetPrivateProfileInt(section, "PWProtected", 0, "CONTROL.INI"), 1u) << section;
  }
  // The blanks stay inside the brackets, and each section appears once with the value of the
  // second write.
  EXPECT_EQ(testsupport::ReadText(Ini()),
            "[Screen Saver.Summer holiday at the seaside ]\nPWProtected=1\n\n[ Leading]\nPWProtected=1\n");
}

// What could not be read back is not written at all, so the file does not
// gain a copy of the section at every write.
TEST_F(ProfileWriteTest, ANameThatCouldNotBeReadBackIsRefused) {
  testsupport::WriteText(Ini(), "[s]\nk=1\n");
  // Each name would be read as something else: a bracket ends the section name early, a line break
  // splits the header, and an equals sign ends the key. A leading semicolon makes a comment, a
  // bracket after blanks looks like a header, and a carriage return at the end is lost with the
  // blanks.
  const struct {
    const char* Section;
    const char* Key;
  } cases[] = {{"Screen Saver.My]Saver", "PWProtected"}, {"Screen Saver.Two\nLines", "k"}, {"s", "a=b"},
               {"s", ";k"}, {"s", " [k"}, {"s", "k\r"}};
  for (const auto& c : cases) {
    // Cleared so that EINVAL can only come from this call.
    errno = 0;
    EXPECT_FALSE(WritePrivateProfileString(c.Section, c.Key, "1", "CONTROL.INI")) << c.Section << " " << c.Key;
    EXPECT_EQ(errno, EINVAL) << c.Section << " " << c.Key;
  }
  EXPECT_EQ(testsupport::ReadText(Ini()), "[s]\nk=1\n");
}

// A file without write permission is not replaced through the directory,
// for root neither (root may write anything, so for it the permission bits
// are what says "read-only"), and keeps its mode and content.
TEST_F(ProfileWriteTest, AReadOnlyFileIsNotReplaced) {
  const struct {
    mode_t Mode;
    bool Writable;
  } cases[] = {{0400, false}, {0444, false}, {0600, true}, {0644, true}};
  for (const auto& c : cases) {
    testsupport::WriteText(Ini(), "[s]\nk=old\n");
    // Set after the text is written, since a file of mode 0400 couldn't be opened for writing by
    // an ordinary user.
    ASSERT_EQ(::chmod(Ini().c_str(), c.Mode), 0);
    errno = 0;
    EXPECT_EQ(WritePrivateProfileString("s", "k", "new", "CONTROL.INI"), c.Writable ? TRUE : FALSE) << c.Mode;
    EXPECT_EQ(testsupport::ReadText(Ini()), c.Writable ? "[s]\nk=new\n" : "[s]\nk=old\n") << c.Mode;
    // The mode must be the same whether the file was replaced or refused.
    EXPECT_EQ(ModeOf(Ini()), c.Mode);
    if (!c.Writable) {
      EXPECT_EQ(errno, EACCES) << c.Mode;
    }
    ::chmod(Ini().c_str(), 0600);
    // Removed so that the next round starts from a new file, not from one with this round's mode.
    fs::remove(Ini());
  }
}

TEST_F(ProfileWriteTest, RootReplacingAnotherUsersFileLeavesItTheirs) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
  testsupport::WriteText(Ini(), "[s]\nk=1\n");
  // The number needs no account behind it; it only has to differ from root's. A new copy made by
  // root would belong to root unless the owner and group were set again.
  ASSERT_EQ(::chown(Ini().c_str(), 4321, 4321), 0);
  ASSERT_TRUE(WritePrivateProfileString("s", "k", "2", "CONTROL.INI"));
  struct stat status {};
  ASSERT_EQ(::stat(Ini().c_str(), &status), 0);
  EXPECT_EQ(status.st_uid, 4321u);
  EXPECT_EQ(status.st_gid, 4321u);
}

// A value that is already there costs no new copy of the file (and so no
// flush to disk); several keys go in one copy.
TEST_F(ProfileWriteTest, UnchangedValuesLeaveTheFileAloneAndKeysGoInOneCopy) {
  // A replacement is a new file renamed over the old one. Both exist for a moment, so their inode
  // numbers differ, and an equal number means the file was not replaced.
  const auto inode = [this] {
    struct stat status {};
    EXPECT_EQ(::stat(Ini().c_str(), &status), 0);
    return status.st_ino;
  };
  testsupport::WriteText(Ini(), "[s]\nMakeSetup=1\nStoreBitmaps=0\nold=x\n");
  const ino_t before = inode();
  // Two keys already have these values, and deleting one that isn't there changes nothing, so the
  // whole call has no work to do.
  ASSERT_TRUE(WritePrivateProfileKeys("s", {{"MakeSetup", "1"}, {"StoreBitmaps", "0"}, {"gone", nullptr}},
                                      "CONTROL.INI"));
  EXPECT_EQ(inode(), before) << "rewritten though nothing changed";

  // Two changes and a deletion in one call. The names match in any letter case, and the file keeps
  // its own spelling of them.
  ASSERT_TRUE(WritePrivateProfileKeys("S", {{"makesetup", "0"}, {"StoreBitmaps", "1"}, {"old", nullptr}},
                                      "CONTROL.INI"));
  EXPECT_NE(inode(), before);
  EXPECT_EQ(testsupport::ReadText(Ini()), "[s]\nMakeSetup=0\nStoreBitmaps=1\n");

  ASSERT_EQ(::chmod(Ini().c_str(), 0400), 0);
  // Both values differ from those in the file, so the call has something to write and meets the
  // missing write permission; neither key may change.
  EXPECT_FALSE(WritePrivateProfileKeys("s", {{"MakeSetup", "1"}, {"StoreBitmaps", "0"}}, "CONTROL.INI"));
  EXPECT_EQ(testsupport::ReadText(Ini()), "[s]\nMakeSetup=0\nStoreBitmaps=1\n") << "all or nothing";
}

}  // namespace
