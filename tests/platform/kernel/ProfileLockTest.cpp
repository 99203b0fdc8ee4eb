// Two processes writing one profile file at once: each read, change and
// rename of the file is locked, so no writer's key is lost.
#include "platform/kernel/Profile.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int ROUNDS = 50;
constexpr int WRITERS = 2;
constexpr int KEYS = 50;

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
    pid_t writers[WRITERS];
    for (int writer = 0; writer < WRITERS; ++writer) {
      writers[writer] = ::fork();
      ASSERT_GE(writers[writer], 0);
      if (writers[writer] == 0) {
        ::close(start[1]);
        Writer(writer, start[0], path);
      }
    }
    ::close(start[0]);
    ::close(start[1]);
    for (const pid_t writer : writers) {
      int status = 0;
      ASSERT_EQ(::waitpid(writer, &status, 0), writer);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round << ": failed writes";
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

}  // namespace
