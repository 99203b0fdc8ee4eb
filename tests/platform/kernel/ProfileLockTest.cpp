// Two processes writing one profile file at once: each read, change and
// rename of the file is locked, so no writer's key is lost, and a reader
// meanwhile always finds the whole file.
#include "platform/kernel/Profile.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int ROUNDS = 50;
constexpr int WRITERS = 2;
constexpr int KEYS = 50;
constexpr int READS = 50;

std::string KeyName(int writer, int key) { return "w" + std::to_string(writer) + "k" + std::to_string(key); }

// Writes the writer's keys once the start pipe closes; ends with the
// number of writes that failed.
[[noreturn]] void Writer(int writer, int start, const std::string& path) {
  char ignored;
  while (::read(start, &ignored, 1) > 0) {
  }
  int failures = 0;
  for (int key = 0; key < KEYS; ++key) {
    const std::string value = std::to_string(writer * 1000 + key);
    if (!WritePrivateProfileString("Race", KeyName(writer, key).c_str(), value.c_str(), path.c_str())) ++failures;
  }
  ::_exit(failures);
}

// Reads the round's first key while the writers write; ends with the
// number of reads that found no file or no key, as a reader would that
// saw the file half-written or between its removal and its new copy.
[[noreturn]] void Reader(int start, const std::string& path) {
  char ignored;
  while (::read(start, &ignored, 1) > 0) {
  }
  int misses = 0;
  for (int read = 0; read < READS; ++read) {
    if (GetPrivateProfileInt("Race", "start", 0, path.c_str()) != 1) ++misses;
  }
  ::_exit(misses > 255 ? 255 : misses);
}

TEST(ProfileLockTest, TwoWritersOfFiftyKeysEachLoseNoKeyInFiftyRounds) {
  // On a memory file system where there is one: each write flushes its
  // file to disk, and 5,000 flushes would set the test's pace.
  std::optional<testsupport::ScopedEnv> inMemory;
  if (::access("/dev/shm", W_OK) == 0) inMemory.emplace("TMPDIR", "/dev/shm");
  testsupport::TempDir dir;
  int lost = 0;
  for (int round = 0; round < ROUNDS; ++round) {
    const std::string path = dir.File("round" + std::to_string(round) + ".ini");
    // Every round starts with keys of both writers, so that they race from
    // the first write.
    ASSERT_TRUE(WritePrivateProfileString("Race", "start", "1", path.c_str()));
    int start[2];
    ASSERT_EQ(::pipe(start), 0);
    // The writers, and a reader last.
    pid_t children[WRITERS + 1];
    for (int child = 0; child <= WRITERS; ++child) {
      children[child] = ::fork();
      ASSERT_GE(children[child], 0);
      if (children[child] == 0) {
        ::close(start[1]);
        if (child == WRITERS) Reader(start[0], path);
        Writer(child, start[0], path);
      }
    }
    ::close(start[0]);
    ::close(start[1]);
    for (int child = 0; child <= WRITERS; ++child) {
      int status = 0;
      ASSERT_EQ(::waitpid(children[child], &status, 0), children[child]);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
          << "round " << round << ": " << (child == WRITERS ? "reads that found no key" : "failed writes");
    }
    for (int writer = 0; writer < WRITERS; ++writer) {
      for (int key = 0; key < KEYS; ++key) {
        char value[16] = {};
        GetPrivateProfileString("Race", KeyName(writer, key).c_str(), "", value, sizeof value, path.c_str());
        if (std::to_string(writer * 1000 + key) != value) ++lost;
      }
    }
  }
  EXPECT_EQ(lost, 0) << lost << " of " << ROUNDS * WRITERS * KEYS << " keys lost";
}

// Two names of one file must share one lock: it lies beside the file a
// link names, not beside the link.
TEST(ProfileLockTest, AWriteThroughALinkLocksBesideTheFileItNames) {
  testsupport::TempDir dir;
  std::filesystem::create_directory(dir.File("real"));
  testsupport::WriteText(dir.File("real/WIN.INI"), "[s]\nk=1\n");
  std::filesystem::create_symlink("real/WIN.INI", dir.File("WIN.INI"));
  ASSERT_TRUE(WritePrivateProfileString("s", "k", "2", dir.File("WIN.INI").c_str()));
  EXPECT_TRUE(std::filesystem::exists(dir.File("real/.WIN.INI.lock")));
  EXPECT_FALSE(std::filesystem::exists(dir.File(".WIN.INI.lock")));
  EXPECT_TRUE(std::filesystem::is_symlink(dir.File("WIN.INI")));
  EXPECT_EQ(testsupport::ReadText(dir.File("real/WIN.INI")), "[s]\nk=2\n");
}

}  // namespace
