// The built glimmer as XScreenSaver runs it: "--root" with
// $XSCREENSAVER_WINDOW naming a window of the test's own on a real X
// server (run under tests/support/OnXServer.sh; elsewhere skipped). The
// show fills the window, follows it when it is resized, and the program
// ends cleanly when the window is destroyed. And full screen by hand among
// other X clients.
#include "saverfile/Password.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// Xlib's headers define words such as None and Bool as macros: they come last.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using testsupport::TempDir;

constexpr unsigned long SHOW_GREY = 0xC0C0C0;  // the maker's own saver's background

bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

class HostWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    display_ = XOpenDisplay(nullptr);
    if (display_ == nullptr) GTEST_SKIP() << "needs an X server";
  }
  void TearDown() override {
    if (child_ > 0) {
      ::kill(child_, SIGKILL);
      ::waitpid(child_, nullptr, 0);
    }
    if (window_ != 0) XDestroyWindow(display_, window_);
    if (display_ != nullptr) XCloseDisplay(display_);
  }

  void CreateWindow(int width, int height) {
    const int screen = DefaultScreen(display_);
    window_ = XCreateSimpleWindow(display_, RootWindow(display_, screen), 0, 0, static_cast<unsigned>(width),
                                  static_cast<unsigned>(height), 0, 0, WhitePixel(display_, screen));
    XMapWindow(display_, window_);
    XSync(display_, False);
  }

  // Starts glimmer as XScreenSaver would (or with argument instead of
  // --root), its standard error into a file.
  void StartSaver(const char* argument = "--root") {
    char id[32];
    std::snprintf(id, sizeof id, "0x%lx", static_cast<unsigned long>(window_));
    const std::string windir = dir_.File("windows");
    const std::string errors = dir_.File("stderr.txt");
    child_ = ::fork();
    ASSERT_GE(child_, 0);
    if (child_ == 0) {
      setenv("XSCREENSAVER_WINDOW", id, 1);
      setenv("GLIMMER_BACKEND", "sdl", 1);
      setenv("GLIMMER_WINDIR", windir.c_str(), 1);
      setenv("XDG_RUNTIME_DIR", dir_.Path().c_str(), 1);
      setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
      const int fd = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      ::dup2(fd, 2);
      ::execl(GLIMMER_EXECUTABLE, GLIMMER_EXECUTABLE, argument, static_cast<char*>(nullptr));
      ::_exit(127);
    }
  }

  unsigned long WindowPixel(int x, int y) { return PixelOf(window_, x, y); }
  // What the screen shows there, whichever window it is.
  unsigned long ScreenPixel(int x, int y) { return PixelOf(DefaultRootWindow(display_), x, y); }
  unsigned long PixelOf(Window window, int x, int y) {
    XImage* image = XGetImage(display_, window, x, y, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr) return 0xFFFFFFFF;
    const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
    XDestroyImage(image);
    return pixel;
  }

  // The top-level window named name, or 0.
  Window TopLevelNamed(const char* name) {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    Window found = 0;
    if (XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count) == 0) return 0;
    for (unsigned int i = 0; i < count && found == 0; ++i) {
      char* title = nullptr;
      if (XFetchName(display_, children[i], &title) != 0 && title != nullptr) {
        if (std::string(title) == name) found = children[i];
        XFree(title);
      }
    }
    if (children != nullptr) XFree(children);
    return found;
  }
  bool Viewable(Window window) {
    XWindowAttributes attributes{};
    return XGetWindowAttributes(display_, window, &attributes) != 0 && attributes.map_state == IsViewable;
  }
  // Whether another client holds the keyboard: the test's own grab fails.
  // A grab that succeeds is let go at once.
  bool KeyboardHeldElsewhere() {
    const int result =
        XGrabKeyboard(display_, DefaultRootWindow(display_), True, GrabModeAsync, GrabModeAsync, CurrentTime);
    if (result == GrabSuccess) XUngrabKeyboard(display_, CurrentTime);
    XSync(display_, False);
    return result == AlreadyGrabbed;
  }

  // The child's exit status once it has ended, -1 if it has not within limit.
  int ExitStatus(std::chrono::milliseconds limit) {
    int status = 0;
    const bool ended = WaitFor([&] { return ::waitpid(child_, &status, WNOHANG) == child_; }, limit);
    if (!ended) return -1;
    child_ = 0;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

  TempDir dir_;
  Display* display_ = nullptr;
  Window window_ = 0;
  pid_t child_ = 0;
};

TEST_F(HostWindowTest, TheShowFillsTheWindowFollowsItsSizeAndEndsWithIt) {
  CreateWindow(700, 500);
  StartSaver();
  ASSERT_TRUE(WaitFor([&] { return WindowPixel(699, 499) == SHOW_GREY; }, std::chrono::seconds(10)))
      << "the show covers the window to its corner";
  EXPECT_EQ(WindowPixel(0, 0), SHOW_GREY);

  XResizeWindow(display_, window_, 780, 580);
  XSync(display_, False);
  EXPECT_TRUE(WaitFor([&] { return WindowPixel(779, 579) == SHOW_GREY; }, std::chrono::seconds(5)))
      << "the show grows with the window";

  XDestroyWindow(display_, window_);
  window_ = 0;
  XSync(display_, False);
  EXPECT_EQ(ExitStatus(std::chrono::seconds(2)), 0) << testsupport::ReadText(dir_.File("stderr.txt"));
  EXPECT_EQ(testsupport::ReadText(dir_.File("stderr.txt")), "");
}

TEST_F(HostWindowTest, SigtermEndsTheSaverAtOnceInAHostsWindowAndFullScreen) {
  for (const char* argument : {"--root", "/s"}) {
    // A fresh white window each time: the last saver's grey stays in the old one.
    if (window_ != 0) XDestroyWindow(display_, window_);
    CreateWindow(640, 480);
    StartSaver(argument);
    // Shown: in the host's window, or full-screen over it.
    ASSERT_TRUE(WaitFor([&] { return ScreenPixel(5, 5) == SHOW_GREY; }, std::chrono::seconds(10))) << argument;
    ASSERT_EQ(::kill(child_, SIGTERM), 0);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(ExitStatus(std::chrono::seconds(5)), 0) << argument;
    // Closing a full-screen window, SDL 2.26 waits up to 100 ms for a
    // window manager that Xvfb does not have; a release build ends in about
    // 140 ms (20 ms in a host's window). The bound leaves room for a slow,
    // busy machine running this build with its sanitizers.
    EXPECT_LE(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count(),
              2000)
        << argument;
    EXPECT_EQ(testsupport::ReadText(dir_.File("stderr.txt")), "") << argument;
  }
}

TEST_F(HostWindowTest, ASaverAlreadyRunningDoesNotKeepAHostsSaverFromShowing) {
  // Hosts run one saver per monitor and one for the preview: the lock a
  // running Glimmer holds (this test holds it) stops none of them.
  const int lock = ::open(dir_.File("glimmer.lock").c_str(), O_RDWR | O_CREAT, 0600);
  ASSERT_GE(lock, 0);
  ASSERT_EQ(::flock(lock, LOCK_EX | LOCK_NB), 0);
  CreateWindow(640, 480);
  StartSaver();
  EXPECT_TRUE(WaitFor([&] { return WindowPixel(5, 5) == SHOW_GREY; }, std::chrono::seconds(10)));
  ::close(lock);
}

TEST_F(HostWindowTest, AWindowThatIsNotThereIsAOneLineErrorWithStatus2) {
  CreateWindow(640, 480);
  XDestroyWindow(display_, window_);
  XSync(display_, False);
  char id[32];
  std::snprintf(id, sizeof id, "0x%lx", static_cast<unsigned long>(window_));
  StartSaver("--root");
  window_ = 0;
  EXPECT_EQ(ExitStatus(std::chrono::seconds(10)), 2);
  const std::string errors = testsupport::ReadText(dir_.File("stderr.txt"));
  EXPECT_EQ(errors, std::string("glimmer: window ") + id + " is not a window of the X display\n");
}

// Any X client may unmap any window, and the X server lets a grab go with
// its window: a protected saver maps its window again, raises it and
// takes the keyboard back, also after another client held it meanwhile.
TEST_F(HostWindowTest, AProtectedSaverTakesItsWindowAndTheKeyboardBackFromOtherClients) {
  ASSERT_EQ(::mkdir(dir_.File("windows").c_str(), 0700), 0);
  testsupport::WriteText(dir_.File("windows/CONTROL.INI"), "[Screen Saver.Glimmer]\nPWProtected=1\n[ScreenSaver]\nPassword=" +
                                                               StoredPasswordValue("lake") + "\n");
  StartSaver("/s");
  ASSERT_TRUE(WaitFor([&] { return ScreenPixel(5, 5) == SHOW_GREY; }, std::chrono::seconds(10)));
  const Window saver = TopLevelNamed("Glimmer");
  ASSERT_NE(saver, 0u);
  EXPECT_TRUE(KeyboardHeldElsewhere());

  XUnmapWindow(display_, saver);
  XSync(display_, False);
  EXPECT_TRUE(WaitFor([&] { return Viewable(saver) && KeyboardHeldElsewhere(); }, std::chrono::seconds(5)))
      << "mapped again and the keyboard grabbed again";
  EXPECT_TRUE(WaitFor([&] { return ScreenPixel(5, 5) == SHOW_GREY; }, std::chrono::seconds(5)));

  // Unmapped, and the keyboard taken before the saver can look: it keeps
  // trying until the keyboard is let go.
  XGrabServer(display_);
  XUnmapWindow(display_, saver);
  ASSERT_EQ(XGrabKeyboard(display_, DefaultRootWindow(display_), True, GrabModeAsync, GrabModeAsync, CurrentTime),
            GrabSuccess);
  XUngrabServer(display_);
  XSync(display_, False);
  EXPECT_TRUE(WaitFor([&] { return Viewable(saver); }, std::chrono::seconds(5)));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  XUngrabKeyboard(display_, CurrentTime);
  XSync(display_, False);
  EXPECT_TRUE(WaitFor([&] { return KeyboardHeldElsewhere(); }, std::chrono::seconds(5)));

  ASSERT_EQ(::kill(child_, SIGTERM), 0);
  EXPECT_EQ(ExitStatus(std::chrono::seconds(5)), 0);
}

}  // namespace
