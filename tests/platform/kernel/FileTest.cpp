/*
 * Checks the file calls against real descriptors: how open modes map to access flags, how reads,
 * seeks and sizes behave, and which errno LastFileError reports after a failure. The fixture gives
 * each test its own directory and a known umask, so the modes of created files don't depend on the
 * caller's shell.
 */
#include "platform/kernel/File.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class FileTest : public testing::Test {
 protected:
  // The umask belongs to the whole process, so the destructor restores it. 022 takes no bit away
  // from 0644, the mode a test below expects.
  FileTest() : oldMask_(::umask(022)) {}
  ~FileTest() override { ::umask(oldMask_); }

  testsupport::TempDir dir_;
  mode_t oldMask_;
};

struct ModeCase {
  UINT Mode;
  int Access;
};

class FileModeTest : public FileTest, public testing::WithParamInterface<ModeCase> {};

TEST_P(FileModeTest, MapsAccessAndClosesOnExec) {
  const std::string path = dir_.File("f.bin");
  testsupport::WriteText(path, "data");
  const HFILE file = OpenFile(path, GetParam().Mode);
  ASSERT_NE(file, HFILE_ERROR) << LastFileError();
  // The access mode is a value within O_ACCMODE, not a set of flags: O_RDONLY is 0 on Linux, so it
  // can't be tested as a bit.
  EXPECT_EQ(::fcntl(file, F_GETFL) & O_ACCMODE, GetParam().Access);
  EXPECT_TRUE(::fcntl(file, F_GETFD) & FD_CLOEXEC);
  EXPECT_EQ(_lclose(file), 0);
}

INSTANTIATE_TEST_SUITE_P(Modes, FileModeTest,
                         testing::Values(ModeCase{OF_READ | OF_SHARE_DENY_NONE, O_RDONLY},
                                         ModeCase{OF_WRITE, O_WRONLY},
                                         ModeCase{OF_READWRITE | OF_SHARE_DENY_NONE, O_RDWR}));

TEST_F(FileTest, CreateTruncatesWithMode0644) {
  const std::string path = dir_.File("new.bin");
  HFILE file = OpenFile(path, OF_CREATE | OF_READWRITE);
  ASSERT_NE(file, HFILE_ERROR);
  struct stat status {};
  ASSERT_EQ(::fstat(file, &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0644u);
  EXPECT_EQ(_lwrite(file, "abcdef", 6), 6);
  _lclose(file);

  // The file holds six bytes by now, so a size of 0 can only come from truncation.
  file = OpenFile(path, OF_CREATE | OF_WRITE);
  ASSERT_NE(file, HFILE_ERROR);
  EXPECT_EQ(FileSize(file), 0) << "OF_CREATE truncates";
  _lclose(file);
}

TEST_F(FileTest, ReadsSeeksAndSizes) {
  const std::string path = dir_.File("f.bin");
  testsupport::WriteText(path, "0123456789");
  const HFILE file = OpenFile(path, OF_READ | OF_SHARE_DENY_NONE);
  ASSERT_NE(file, HFILE_ERROR);
  EXPECT_EQ(FileSize(file), 10);
  char buffer[16] = {};
  // The offset goes from 3 to 5 by the read, then to 7; one back from the end of ten bytes is 9,
  // which leaves a single byte to read.
  EXPECT_EQ(_llseek(file, 3, FILE_BEGIN), 3);
  EXPECT_EQ(_lread(file, buffer, 2), 2);
  EXPECT_EQ(std::string(buffer, 2), "34");
  EXPECT_EQ(_llseek(file, 2, FILE_CURRENT), 7);
  EXPECT_EQ(_llseek(file, -1, FILE_END), 9);
  EXPECT_EQ(_lread(file, buffer, 16), 1) << "a read stops at the end of the file";
  EXPECT_EQ(_lread(file, buffer, 16), 0);
  // 7 is none of the three origins, so the call must fail.
  EXPECT_EQ(_llseek(file, 0, 7), -1);
  EXPECT_EQ(LastFileError(), EINVAL);
  EXPECT_EQ(_lwrite(file, "x", 1), -1) << "opened for reading only";
  EXPECT_EQ(LastFileError(), EBADF);
  EXPECT_EQ(_lclose(file), 0);
}

TEST_F(FileTest, ReadWaitsForTheWholeCount) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  // The pause lets the reader meet "abc" alone. It must go on reading until it has 8 bytes or the
  // closed write end signals the end, which here comes after 6.
  std::thread writer([&] {
    ASSERT_EQ(::write(fds[1], "abc", 3), 3);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_EQ(::write(fds[1], "def", 3), 3);
    ::close(fds[1]);
  });
  char buffer[8] = {};
  EXPECT_EQ(_lread(fds[0], buffer, 8), 6) << "one short read is not the end";
  EXPECT_EQ(std::string(buffer, 6), "abcdef");
  writer.join();
  ::close(fds[0]);
}

TEST_F(FileTest, ExistAndMissingFiles) {
  const std::string path = dir_.File("here.bin");
  testsupport::WriteText(path, "x");
  EXPECT_NE(OpenFile(path, OF_EXIST), HFILE_ERROR);
  EXPECT_EQ(OpenFile(dir_.File("gone.bin"), OF_EXIST), HFILE_ERROR);
  EXPECT_EQ(LastFileError(), ENOENT);
  EXPECT_EQ(OpenFile(dir_.File("gone.bin"), OF_READ | OF_SHARE_DENY_NONE), HFILE_ERROR);
  EXPECT_EQ(LastFileError(), ENOENT);
}

}  // namespace
