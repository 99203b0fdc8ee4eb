// The built glimmer on a layer surface of a headless sway, as a screen
// locker's plugin host and a wallpaper run it: "--layer", or a connection
// handed over in $WAYLAND_SOCKET. scripts/test starts the sway and names
// its runtime folder in GLIMMER_TEST_SWAY; without it the tests skip.
// What the output shows is read back with grim, its windows with swaymsg.
#include "tests/support/Png.h"
#include "tests/e2e/HeadlessRun.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// The entry's background: a grey that the picture's palette (a grey
// ramp) holds, as an 8-bit picture shows the nearest colour it has.
constexpr std::uint32_t BACKGROUND = 0x808080;
constexpr int PICTURE_WIDTH = 200;
constexpr int PICTURE_HEIGHT = 120;
// Generous for a sanitizer build on a busy machine; the times measured
// are printed.
constexpr milliseconds SHOW_LIMIT(10000);
constexpr milliseconds END_LIMIT(2000);

bool WaitFor(const std::function<bool()>& done, milliseconds limit) {
  const auto end = Clock::now() + limit;
  while (!done()) {
    if (Clock::now() > end) return false;
    std::this_thread::sleep_for(milliseconds(20));
  }
  return true;
}

using e2e::Quoted;

struct Box {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
};

struct Screenshot {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint32_t> Pixels;
  // Where anything but the background is.
  std::optional<Box> Picture() const {
    std::optional<Box> box;
    for (int y = 0; y < Height; ++y) {
      for (int x = 0; x < Width; ++x) {
        if (Pixels[static_cast<std::size_t>(y) * Width + x] == BACKGROUND) continue;
        if (!box) box = Box{x, y, x + 1, y + 1};
        box->Left = std::min(box->Left, x);
        box->Top = std::min(box->Top, y);
        box->Right = std::max(box->Right, x + 1);
        box->Bottom = std::max(box->Bottom, y + 1);
      }
    }
    return box;
  }
  // The picture, whole, in the middle of a screen of width x height.
  bool ShowsCentred(int width, int height) const {
    if (Width != width || Height != height) return false;
    const std::optional<Box> box = Picture();
    return box && box->Right - box->Left == PICTURE_WIDTH && box->Bottom - box->Top == PICTURE_HEIGHT &&
           std::abs(box->Left - (width - PICTURE_WIDTH) / 2) <= 1 &&
           std::abs(box->Top - (height - PICTURE_HEIGHT) / 2) <= 1;
  }
};

class WaylandLayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* dir = std::getenv("GLIMMER_TEST_SWAY");
    if (dir == nullptr || *dir == 0) GTEST_SKIP() << "needs a headless sway: scripts/test starts one";
    std::error_code missing;
    for (const auto& entry : fs::directory_iterator(dir, missing)) {
      const std::string name = entry.path().filename();
      if (name.rfind("wayland-", 0) == 0 && entry.is_socket()) socket_ = entry.path();
      if (name.rfind("sway-ipc.", 0) == 0 && entry.is_socket()) ipc_ = entry.path();
    }
    if (socket_.empty() || ipc_.empty()) {
      GTEST_SKIP() << "the headless sway in " << dir
                   << " did not start: " << testsupport::ReadText(std::string(dir) + "/log");
    }
    // Each test starts on one output of 1920x1080 (a test may have made
    // others: sway 1.7 cannot take a headless output away).
    Sway("output HEADLESS-1 resolution 1920x1080");
    fs::create_directories(dir_.File("tmp"));
    testsupport::WriteBytes(dir_.File("picture.bmp"), testsupport::MakeBmp8(PICTURE_WIDTH, PICTURE_HEIGHT));
    saver_ = MakeSaver("PICTURE.SCR", dir_.File("picture.bmp") + ",128,128,128,30,10,,Centered");
  }

  void TearDown() override {
    for (pid_t child : children_) {
      ::kill(child, SIGKILL);
      ::waitpid(child, nullptr, 0);
    }
  }

  std::string MakeSaver(const std::string& name, const std::string& entry) {
    const std::string saver = dir_.File(name);
    const int status =
        std::system((Quoted(GLIMMER_MAKE) + " " + Quoted(saver) + " Layer " + Quoted(entry) + " >/dev/null").c_str());
    EXPECT_EQ(status, 0) << entry;
    return saver;
  }

  // swaymsg's answer to a command ("output ...") or a query ("-t get_tree").
  std::string Sway(const std::string& args) {
    return testsupport::ReadCommandOutput("swaymsg -s " + Quoted(ipc_) + " " + args + " 2>&1");
  }

  Screenshot Shoot(const std::string& output) {
    Screenshot shot;
    const std::string file = dir_.File("shot.png");
    fs::remove(file);
    testsupport::ReadCommandOutput("WAYLAND_DISPLAY=" + Quoted(socket_) + " grim -o " + output + " " + Quoted(file) +
                                   " 2>&1");
    shot.Pixels = testsupport::ReadPng(file, &shot.Width, &shot.Height);
    return shot;
  }

  // How long until output shows the picture centred at width x height;
  // nullopt if it does not within SHOW_LIMIT.
  std::optional<milliseconds> UntilCentred(const std::string& output, int width, int height) {
    const auto start = Clock::now();
    if (!WaitFor([&] { return Shoot(output).ShowsCentred(width, height); }, SHOW_LIMIT)) return std::nullopt;
    return std::chrono::duration_cast<milliseconds>(Clock::now() - start);
  }

  // Starts program with args, its standard error in "stderr-N.txt"; env
  // is added to the environment. With handOver, the child gets a new
  // connection to the compositor in WAYLAND_SOCKET, as swaylock-plugin
  // hands one over, and no WAYLAND_DISPLAY.
  pid_t Start(const std::string& program, const std::vector<std::string>& args,
              const std::vector<std::string>& env = {}, bool handOver = false) {
    int connection = -1;
    if (handOver) {
      connection = ::socket(AF_UNIX, SOCK_STREAM, 0);
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socket_.c_str());
      EXPECT_EQ(::connect(connection, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    }
    const std::string errors = dir_.File("stderr-" + std::to_string(children_.size()) + ".txt");
    const pid_t child = ::fork();
    if (child == 0) {
      ::setenv("GLIMMER_WINDIR", dir_.File("windows").c_str(), 1);
      ::setenv("XDG_RUNTIME_DIR", dir_.Path().c_str(), 1);
      ::setenv("TMPDIR", dir_.File("tmp").c_str(), 1);
      ::unsetenv("DISPLAY");
      ::unsetenv("GLIMMER_BACKEND");
      ::unsetenv("SWAYLOCK_PLUGIN_OUTPUT_NAME");
      if (handOver) {
        ::unsetenv("WAYLAND_DISPLAY");
        ::setenv("WAYLAND_SOCKET", std::to_string(connection).c_str(), 1);
      } else {
        ::setenv("WAYLAND_DISPLAY", socket_.c_str(), 1);
      }
      for (const std::string& e : env) ::putenv(const_cast<char*>(e.c_str()));
      const int fd = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      ::dup2(fd, 2);
      std::vector<const char*> argv = {program.c_str()};
      for (const std::string& a : args) argv.push_back(a.c_str());
      argv.push_back(nullptr);
      ::execv(program.c_str(), const_cast<char* const*>(argv.data()));
      ::_exit(127);
    }
    if (connection >= 0) ::close(connection);
    children_.push_back(child);
    return child;
  }

  // The child's exit status once it has ended (128 + the signal when a
  // signal ended it), -1 if it has not within limit; *took is how long.
  int ExitStatus(pid_t child, milliseconds limit, milliseconds* took = nullptr) {
    int status = 0;
    const auto start = Clock::now();
    const bool ended = WaitFor([&] { return ::waitpid(child, &status, WNOHANG) == child; }, limit);
    if (took != nullptr) *took = std::chrono::duration_cast<milliseconds>(Clock::now() - start);
    if (!ended) return -1;
    std::erase(children_, child);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

  // SIGTERM, as a host ends its saver: status 0, at once.
  void EndsOnSigterm(pid_t child, const char* what) {
    ASSERT_EQ(::kill(child, SIGTERM), 0);
    milliseconds took{};
    EXPECT_EQ(ExitStatus(child, END_LIMIT * 2, &took), 0) << what;
    EXPECT_LE(took.count(), END_LIMIT.count()) << what;
    std::printf("%s: ended %lld ms after SIGTERM\n", what, static_cast<long long>(took.count()));
  }

  bool InSwaysTree(pid_t child) {
    return Sway("-t get_tree").find("\"pid\": " + std::to_string(child) + ",") != std::string::npos;
  }

  std::vector<std::string> TempFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_.File("tmp"))) names.push_back(entry.path().filename());
    return names;
  }

  std::string Errors(int n) const { return testsupport::ReadText(dir_.File("stderr-" + std::to_string(n) + ".txt")); }

  testsupport::TempDir dir_;
  std::string socket_;
  std::string ipc_;
  std::string saver_;
  std::vector<pid_t> children_;
};

TEST_F(WaylandLayerTest, TheShowFillsItsOutputFollowsANewSizeIgnoresInputAndEndsOnSigterm) {
  const pid_t saver = Start(saver_, {"--layer"});
  const std::optional<milliseconds> shown = UntilCentred("HEADLESS-1", 1920, 1080);
  ASSERT_TRUE(shown) << "the picture, centred on the entry's background; " << Errors(0);
  std::printf("the picture showed %lld ms after the start\n", static_cast<long long>(shown->count()));
  EXPECT_FALSE(InSwaysTree(saver)) << "a layer surface is no window";

  Sway("output HEADLESS-1 resolution 1280x720");
  EXPECT_TRUE(UntilCentred("HEADLESS-1", 1280, 720)) << "centred on the new size";

  // The host ends the show, not input.
  EXPECT_EQ(std::system(("WAYLAND_DISPLAY=" + Quoted(socket_) + " wtype -k Return -k space").c_str()), 0);
  EXPECT_NE(Sway("seat seat0 cursor move 200 150").find("\"success\": true"), std::string::npos);
  Sway("seat seat0 cursor press button1");
  Sway("seat seat0 cursor release button1");
  EXPECT_EQ(ExitStatus(saver, milliseconds(500)), -1) << "input ended the saver";
  EXPECT_TRUE(Shoot("HEADLESS-1").ShowsCentred(1280, 720));

  EndsOnSigterm(saver, "picture saver");
  EXPECT_EQ(Errors(0), "");
}

TEST_F(WaylandLayerTest, AStoredMovieEndsOnSigtermAndLeavesNoTemporaryFile) {
  fs::copy_file(std::string(TEST_MOVIES) + "/movie-3s.avi", dir_.File("clip.avi"));
  const std::string saver = MakeSaver("MOVIE.SCR", dir_.File("clip.avi") + ",0,0,64,1,10");
  const pid_t child = Start(saver, {"--layer"});
  // The movie plays from its temporary copy.
  ASSERT_TRUE(WaitFor([&] { return !TempFiles().empty(); }, SHOW_LIMIT)) << Errors(0);
  std::this_thread::sleep_for(milliseconds(300));
  EndsOnSigterm(child, "movie saver");
  EXPECT_TRUE(TempFiles().empty()) << TempFiles().front();
}

TEST_F(WaylandLayerTest, TwoOutputsGetASaverEachOnTheOutputNamed) {
  const std::string before = Sway("-t get_outputs");
  Sway("create_output");
  // The new output's name: the one get_outputs did not list before.
  std::string added;
  for (int n = 2; n < 100 && added.empty(); ++n) {
    const std::string name = "HEADLESS-" + std::to_string(n);
    if (before.find("\"" + name + "\"") == std::string::npos) added = name;
  }
  ASSERT_NE(Sway("-t get_outputs").find("\"" + added + "\""), std::string::npos);
  Sway("output " + added + " resolution 1280x720");

  const pid_t first = Start(saver_, {"--layer", "--output", "HEADLESS-1"});
  // The locker's name for the output wins over the command line's.
  const pid_t second = Start(saver_, {"--layer", "--output", "HEADLESS-1"}, {"SWAYLOCK_PLUGIN_OUTPUT_NAME=" + added});
  EXPECT_TRUE(UntilCentred("HEADLESS-1", 1920, 1080)) << Errors(0);
  EXPECT_TRUE(UntilCentred(added, 1280, 720)) << Errors(1);

  // An output that is not there is a one-line error.
  const pid_t lost = Start(saver_, {"--layer", "--output", "NOWHERE-9"});
  EXPECT_EQ(ExitStatus(lost, SHOW_LIMIT), 2);
  EXPECT_NE(Errors(2).find("no output named \"NOWHERE-9\" (it has HEADLESS-1, "), std::string::npos) << Errors(2);

  EndsOnSigterm(first, "first output's saver");
  EndsOnSigterm(second, "second output's saver");
}

TEST_F(WaylandLayerTest, AConnectionHandedOverInWaylandSocketShowsTheSame) {
  // swaylock-plugin runs its command with no arguments of ours: the
  // connection it hands over makes the run a saver on a layer surface.
  const pid_t saver = Start(saver_, {}, {}, true);
  EXPECT_TRUE(UntilCentred("HEADLESS-1", 1920, 1080)) << Errors(0);
  EXPECT_FALSE(InSwaysTree(saver));
  EndsOnSigterm(saver, "saver on a handed-over connection");
  EXPECT_EQ(Errors(0), "");
}

}  // namespace
