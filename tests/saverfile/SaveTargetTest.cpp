// Which outputs a new saver may replace, and writing one through a link.
#include "platform/kernel/Module.h"
#include "saverfile/SaveTarget.h"
#include "saverfile/SaverWriter.h"
#include "tests/saverfile/TinyElf.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The search is recursive because a link can lead into a subfolder such as "sub"; a temporary file
// left beside the link's target would not show in the top folder.
bool HasPartialSave(const fs::path& dir) {
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    // Giving rfind the start position 0 makes this a prefix test: ".gmsave-1" matches,
    // "x.gmsave-1" does not.
    if (entry.path().filename().string().rfind(".gmsave-", 0) == 0) return true;
  }
  return false;
}

class SaveTargetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::WriteBytes(program_, testsupport::MakeTinyElf().Bytes);
    testsupport::WriteBytes(dir_.File("one.bmp"), testsupport::MakeBmp8(5, 3));
    fs::create_directory(dir_.File("sub"));
    // Entries are counted from 1, so a Count of 1 makes Entries[1] both the first and the last
    // entry.
    list_.Count = 1;
    list_.Entries[1] = dir_.File("one.bmp") + ",0,0,0,1,1,,Floating";
  }

  // A character device of our own where we may make one; else the
  // system's /dev/null, which only root could replace.
  std::string CharacterDevice() const {
    const std::string device = dir_.File("null");
    // On Linux, major 1 and minor 3 name the null device. Making a node needs a privilege that an
    // ordinary user lacks, so failure here is expected.
    if (::mknod(device.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0) return device;
    // An empty name tells the caller to skip the device case; root must not aim a save test at the
    // real /dev/null.
    return ::geteuid() == 0 ? std::string() : "/dev/null";
  }

  // Must stay declared before program_, whose initializer calls File on it: members are
  // constructed in the order of declaration.
  testsupport::TempDir dir_;
  std::string program_ = dir_.File("glimmer");
  ImageList list_;
};

TEST_F(SaveTargetTest, OnlyARegularFileOrANewNameMayBeReplacedAndLinksAreFollowed) {
  const std::string device = CharacterDevice();
  const std::string self = dir_.File("self");
  // A hard link shares the running program's file, so only its identity, not its name, can give it
  // away. Linking fails when the test folder is on another file system, and the case that needs it
  // is then skipped.
  const bool selfLinked = ::link(ModuleFileName().c_str(), self.c_str()) == 0;
  const struct {
    const char* Name;
    // An ASSERT inside one of these leaves only the lambda, so the check after it still runs.
    std::function<void()> Make;  // makes "out" in the test folder
    SaveTargetStatus Status;
    std::string Path;  // the file to write, for Writable and NotAFile
    const char* Kind;
  } cases[] = {
      {"a new name", [] {}, SaveTargetStatus::Writable, dir_.File("out"), ""},
      {"a regular file", [&] { testsupport::WriteText(dir_.File("out"), "old"); }, SaveTargetStatus::Writable,
       dir_.File("out"), ""},
      {"a directory", [&] { fs::create_directory(dir_.File("out")); }, SaveTargetStatus::NotAFile, dir_.File("out"),
       "directory"},
      {"a FIFO", [&] { ASSERT_EQ(::mkfifo(dir_.File("out").c_str(), 0600), 0); }, SaveTargetStatus::NotAFile,
       dir_.File("out"), "FIFO"},
      {"a link to a FIFO",
       [&] {
         // The link's text "sub/fifo" is resolved from the folder that holds the link, not from
         // the current directory.
         ASSERT_EQ(::mkfifo(dir_.File("sub/fifo").c_str(), 0600), 0);
         fs::create_symlink("sub/fifo", dir_.File("out"));
       },
       SaveTargetStatus::NotAFile, dir_.File("sub/fifo"), "FIFO"},
      {"a link to a character device", [&] { fs::create_symlink(device, dir_.File("out")); },
       SaveTargetStatus::NotAFile, device, "character device"},
      {"the program image", [&] { fs::create_hard_link(program_, dir_.File("out")); },
       SaveTargetStatus::IsProgramImage, "", ""},
      {"a link to the program image", [&] { fs::create_symlink(program_, dir_.File("out")); },
       SaveTargetStatus::IsProgramImage, "", ""},
      {"the running program under another name", [&] { fs::create_hard_link(self, dir_.File("out")); },
       SaveTargetStatus::IsRunningProgram, "", ""},
      {"a relative link into a subfolder",
       [&] {
         testsupport::WriteText(dir_.File("sub/old.scr"), "old");
         fs::create_symlink("sub/old.scr", dir_.File("out"));
       },
       SaveTargetStatus::Writable, dir_.File("sub/old.scr"), ""},
      {"a link to a link to a name not made yet",
       [&] {
         // The chain runs out, sub/next, sub/new.scr. The last name does not exist, yet it is the
         // path expected back, since a new name may be written.
         fs::create_symlink(dir_.File("sub/new.scr"), dir_.File("sub/next"));
         fs::create_symlink("sub/next", dir_.File("out"));
       },
       SaveTargetStatus::Writable, dir_.File("sub/new.scr"), ""},
  };
  for (const auto& c : cases) {
    if (std::string(c.Kind) == "character device" && device.empty()) continue;
    if (c.Status == SaveTargetStatus::IsRunningProgram && !selfLinked) continue;
    c.Make();
    const SaveTarget target = CheckSaveTarget(dir_.File("out"), program_);
    EXPECT_EQ(target.Status, c.Status) << c.Name;
    if (!c.Path.empty()) {
      EXPECT_EQ(target.Path, c.Path) << c.Name;
    }
    EXPECT_EQ(target.Kind, c.Kind) << c.Name;
    // remove_all deletes a link itself and does not follow it, and a hard link loses just this one
    // name, so program_ and the device survive for later cases. "sub" is rebuilt empty for the
    // same reason: the next case starts afresh.
    fs::remove_all(dir_.File("out"));
    fs::remove_all(dir_.File("sub"));
    fs::create_directory(dir_.File("sub"));
  }

  // A link that names itself never reaches a file, so the system's ELOOP is what must be reported.
  fs::create_symlink("loop", dir_.File("loop"));
  const SaveTarget loop = CheckSaveTarget(dir_.File("loop"), program_);
  EXPECT_EQ(loop.Status, SaveTargetStatus::Unresolvable);
  EXPECT_EQ(loop.Error, ELOOP);
}

TEST_F(SaveTargetTest, AFifoOrTheProgramIsRefusedAndKept) {
  ASSERT_EQ(::mkfifo(dir_.File("fifo").c_str(), 0600), 0);
  SaveResult result = WriteSaverFile(program_, dir_.File("fifo"), "Fifo", list_, true);
  EXPECT_EQ(result.Status, SaveStatus::TargetNotAFile);
  EXPECT_EQ(result.Kind, "FIFO");
  // Still being a FIFO shows that no regular file was moved over its name.
  EXPECT_TRUE(fs::is_fifo(dir_.File("fifo")));

  fs::create_symlink(program_, dir_.File("link"));
  result = WriteSaverFile(program_, dir_.File("link"), "Self", list_, true);
  EXPECT_EQ(result.Status, SaveStatus::TargetIsProgram);
  EXPECT_EQ(testsupport::ReadBytes(program_), testsupport::MakeTinyElf().Bytes);
  EXPECT_FALSE(HasPartialSave(dir_.Path()));
}

TEST_F(SaveTargetTest, ASaverWrittenThroughALinkReplacesTheFileItPointsTo) {
  testsupport::WriteText(dir_.File("sub/old.scr"), "old");
  fs::create_symlink("sub/old.scr", dir_.File("made.scr"));
  const SaveResult result = WriteSaverFile(program_, dir_.File("made.scr"), "Linked", list_, true);
  ASSERT_EQ(result.Status, SaveStatus::Saved);
  // Replacing the name "made.scr" itself would turn the link into a regular file and leave
  // sub/old.scr with its old text.
  EXPECT_TRUE(fs::is_symlink(dir_.File("made.scr")));
  const auto made = testsupport::ReadBytes(dir_.File("sub/old.scr"));
  // Stops the test before the indexing below could run past a short file; "old" has only 3 bytes.
  ASSERT_GT(made.size(), 4u);
  EXPECT_EQ(made[0], 0x7F);
  EXPECT_EQ(made[1], 'E');
  EXPECT_EQ(fs::status(dir_.File("sub/old.scr")).permissions(), fs::perms(0755));
  EXPECT_FALSE(HasPartialSave(dir_.Path()));
}

}  // namespace
