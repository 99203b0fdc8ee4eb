// The built glimmer ended by a host's or a terminal's signal, and stopped
// and continued as the MATE saver does around its unlock dialog. Runs
// headless on the real clock: signals come in real time.
#include "tests/support/Png.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

bool WaitFor(const std::function<bool()>& done, milliseconds limit) {
  const auto end = Clock::now() + limit;
  while (!done()) {
    if (Clock::now() > end) return false;
    std::this_thread::sleep_for(milliseconds(5));
  }
  return true;
}

class EndSignalTest : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directories(dir_.File("tmp")); }
  void TearDown() override {
    if (child_ > 0) {
      ::kill(child_, SIGKILL);
      ::waitpid(child_, nullptr, 0);
    }
  }

  // Starts program with argument (/s unless given) headless on the real
  // clock, with its temporary files in "tmp" and its standard error in
  // "stderr.txt".
  void Start(const std::string& program, const std::string& script = "", const char* argument = "/s") {
    testsupport::WriteText(dir_.File("script.txt"), script);
    const std::vector<std::string> env = {
        "GLIMMER_BACKEND=headless", "GLIMMER_CLOCK=real", "GLIMMER_SCREEN=640x480",
        "GLIMMER_WINDIR=" + dir_.File("windows"), "XDG_RUNTIME_DIR=" + dir_.Path().string(),
        "TMPDIR=" + dir_.File("tmp"), "GLIMMER_SCRIPT=" + dir_.File("script.txt"),
        std::string("ASAN_OPTIONS=") + (std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "")};
    const std::string errors = dir_.File("stderr.txt");
    child_ = ::fork();
    ASSERT_GE(child_, 0);
    if (child_ == 0) {
      ::chdir(dir_.Path().c_str());
      for (const std::string& e : env) ::putenv(const_cast<char*>(e.c_str()));
      const int fd = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      ::dup2(fd, 2);
      ::execl(program.c_str(), program.c_str(), argument, static_cast<char*>(nullptr));
      ::_exit(127);
    }
  }

  // The exit status once the child has ended (128 + the signal when a
  // signal ended it), -1 if it has not within limit; *took is how long.
  int ExitStatus(milliseconds limit, milliseconds* took = nullptr) {
    int status = 0;
    const auto start = Clock::now();
    const bool ended = WaitFor([&] { return ::waitpid(child_, &status, WNOHANG) == child_; }, limit);
    if (took != nullptr) *took = std::chrono::duration_cast<milliseconds>(Clock::now() - start);
    if (!ended) return -1;
    child_ = 0;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

  std::vector<std::string> TempFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_.File("tmp"))) names.push_back(entry.path().filename());
    return names;
  }

  // A snapshot's top left pixel (0xFFFFFFFF without one).
  std::uint32_t Background(const std::string& png) const {
    int w = 0;
    int h = 0;
    const std::vector<std::uint32_t> pixels = testsupport::ReadPng(dir_.File(png), &w, &h);
    return pixels.empty() ? 0xFFFFFFFFu : pixels.front() & 0xFFFFFFu;
  }

  testsupport::TempDir dir_;
  pid_t child_ = 0;
};

TEST_F(EndSignalTest, TermIntAndHupEndAStoredMovieSaverAtOnceAndLeaveNoTemporaryFile) {
  fs::copy_file(std::string(TEST_MOVIES) + "/movie-3s.avi", dir_.File("clip.avi"));
  const std::string saver = dir_.File("M.SCR");
  ASSERT_EQ(std::system(("'" + std::string(GLIMMER_MAKE) + "' '" + saver + "' M '" + dir_.File("clip.avi") +
                         ",0,0,64,1,10' >/dev/null")
                            .c_str()),
            0);
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    Start(saver);
    // The movie plays from its temporary copy.
    ASSERT_TRUE(WaitFor([&] { return !TempFiles().empty(); }, milliseconds(10000))) << strsignal(signal);
    std::this_thread::sleep_for(milliseconds(200));
    ASSERT_EQ(::kill(child_, signal), 0);
    milliseconds took{};
    EXPECT_EQ(ExitStatus(milliseconds(5000), &took), 0) << strsignal(signal);
    // Prompt: about 20 ms on an idle machine; the bound leaves room for a
    // slow, busy one, where a sanitizer build shares two cores.
    EXPECT_LE(took.count(), 2000) << strsignal(signal);
    EXPECT_TRUE(TempFiles().empty()) << strsignal(signal) << ": " << TempFiles().front();
    const std::string errors = testsupport::ReadText(dir_.File("stderr.txt"));
    EXPECT_EQ(errors.find("Sanitizer"), std::string::npos) << errors;
  }
}

// xsecurelock sends SIGUSR1 as its password dialog closes: in a host's
// window the show starts again from its first entry; elsewhere the signal
// changes nothing. It never ends the program.
TEST_F(EndSignalTest, SigusrStartsAHostsShowAgainFromItsFirstEntryAndEndsNothing) {
  testsupport::WriteBytes(dir_.File("one.bmp"), testsupport::MakeBmp8(4, 4));
  const std::string saver = dir_.File("TWO.SCR");
  // White for about six seconds, then grey for half a minute (the
  // background is the nearest colour of the image's grey palette).
  const std::string bmp = dir_.File("one.bmp");
  ASSERT_EQ(std::system(("'" + std::string(GLIMMER_MAKE) + "' '" + saver + "' Two '" + bmp +
                         ",255,255,255,5,10,,Centered' '" + bmp + ",128,128,128,30,10,,Centered' >/dev/null")
                            .c_str()),
            0);
  struct Case {
    const char* Argument;
    std::uint32_t After;  // the background once the signal has come
  };
  for (const Case& c : {Case{"--root", 0xFFFFFFu}, Case{"/s", 0x808080u}}) {
    fs::remove(dir_.File("before.png"));
    fs::remove(dir_.File("after.png"));
    Start(saver, "at 7500 snapshot before.png\nat 10000 snapshot after.png\nat 10100 stop\n", c.Argument);
    ASSERT_TRUE(WaitFor([&] { return fs::exists(dir_.File("before.png")); }, milliseconds(20000))) << c.Argument;
    ASSERT_EQ(::kill(child_, SIGUSR1), 0);
    EXPECT_EQ(ExitStatus(milliseconds(20000)), 0) << c.Argument;
    EXPECT_EQ(Background("before.png"), 0x808080u) << c.Argument;
    EXPECT_EQ(Background("after.png"), c.After) << c.Argument;
  }
}

TEST_F(EndSignalTest, AfterAStopTheShowGoesOnFromWhereItWas) {
  // The snapshot is due a second into the run: a run stopped for two
  // seconds in that second takes it two seconds later, not at once when it
  // continues.
  Start(GLIMMER_EXECUTABLE, "at 1000 snapshot later.png\nat 1100 stop\n");
  const auto start = Clock::now();
  std::this_thread::sleep_for(milliseconds(300));
  ASSERT_EQ(::kill(child_, SIGSTOP), 0);
  std::this_thread::sleep_for(milliseconds(2000));
  ASSERT_EQ(::kill(child_, SIGCONT), 0);
  ASSERT_TRUE(WaitFor([&] { return fs::exists(dir_.File("later.png")); }, milliseconds(10000)));
  const auto taken = std::chrono::duration_cast<milliseconds>(Clock::now() - start).count();
  EXPECT_GE(taken, 2700) << "the snapshot came " << taken - 2300 << " ms after the run continued";
  EXPECT_EQ(ExitStatus(milliseconds(5000)), 0);
}

}  // namespace
