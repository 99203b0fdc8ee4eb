// The built glimmer run headless on the virtual clock with an input
// script, as a user's automation would run it.
#include "saverfile/Password.h"
#include "tests/support/Png.h"
#include "tests/e2e/HeadlessRun.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using testsupport::TempDir;

using e2e::RunCommand;

using e2e::Quoted;

class SaverRunTest : public ::testing::Test {
 protected:
  // Runs program with argument under the script, its temporary files in
  // the folder "tmp" and its standard error in "stderr.txt"; returns the
  // exit status.
  int Run(const std::string& program, const std::string& argument, const std::string& script,
          const std::string& moreEnv = "") {
    return e2e::RunHeadless(dir_, program, argument, script, moreEnv);
  }
  // TWO.SCR, described "Two": a picture of a second on black, then one on
  // white. Empty when glimmer-make failed.
  std::string MakeTwoPictureSaver() {
    testsupport::WriteBytes(dir_.File("one.bmp"), testsupport::MakeBmp8(40, 30));
    testsupport::WriteBytes(dir_.File("two.bmp"), testsupport::MakeBmp8(30, 40));
    const std::string saver = dir_.File("TWO.SCR");
    const int made = RunCommand(Quoted(GLIMMER_MAKE) + " " + Quoted(saver) + " Two " +
                                Quoted(dir_.File("one.bmp") + ",0,0,0,1,10,,Floating") + " " +
                                Quoted(dir_.File("two.bmp") + ",255,255,255,1,10,,Floating"));
    return made == 0 ? saver : std::string();
  }
  std::uint32_t Pixel(const std::string& png, int x, int y) { return e2e::SnapshotPixel(dir_, png, x, y); }
  TempDir dir_;
};

TEST_F(SaverRunTest, TheMakerAsSaverShowsItsPictureCentredOnGreyAndAKeyEndsIt) {
  ASSERT_EQ(Run(GLIMMER_EXECUTABLE, "/s", "at 60 snapshot first.png\nat 500 key Escape\nat 5000 snapshot late.png\n"), 0);
  EXPECT_EQ(Pixel("first.png", 5, 5), 0xC0C0C0u);
  // The 320 x 200 picture in a cell centred on the 640 x 480 screen.
  EXPECT_NE(Pixel("first.png", 320, 240), 0xC0C0C0u);
  EXPECT_NE(Pixel("first.png", 161, 141), 0xC0C0C0u);
  EXPECT_EQ(Pixel("first.png", 158, 141), 0xC0C0C0u);
  EXPECT_EQ(Pixel("late.png", 5, 5), 0xFFFFFFFFu);  // the program had ended
}

TEST_F(SaverRunTest, AMadeSaverKeepsItsPhotosWholeAndShowsThemFittedOnTheirBackgrounds) {
  // A PNG whose left half is transparent, on dark red, and a JPEG named
  // .bmp: both are stored as they are and shown by their first bytes.
  const auto png = testsupport::ReadBytes(std::string(TEST_PHOTOS) + "/alpha.png");
  const auto jpeg = testsupport::ReadBytes(std::string(TEST_PHOTOS) + "/quad.jpg");
  testsupport::WriteBytes(dir_.File("alpha.png"), png);
  testsupport::WriteBytes(dir_.File("photo.bmp"), jpeg);
  const std::string saver = dir_.File("PHOTOS.SCR");
  ASSERT_EQ(RunCommand(Quoted(GLIMMER_MAKE) + " " + Quoted(saver) + " Photos " +
                       Quoted(dir_.File("alpha.png") + ",128,0,0,1,10,,Centered") + " " +
                       Quoted(dir_.File("photo.bmp") + ",0,0,128,1,10,,Centered")),
            0);
  const auto bytes = testsupport::ReadBytes(saver);
  EXPECT_NE(std::search(bytes.begin(), bytes.end(), png.begin(), png.end()), bytes.end());
  EXPECT_NE(std::search(bytes.begin(), bytes.end(), jpeg.begin(), jpeg.end()), bytes.end());
  ASSERT_EQ(Run(saver, "/s", "at 500 snapshot png.png\nat 2900 snapshot jpeg.png\nat 3000 stop\n"), 0);
  // The 64 x 32 pictures lie centred at 288..351 x 224..255.
  EXPECT_EQ(Pixel("png.png", 100, 100), 0x800000u);
  EXPECT_EQ(Pixel("png.png", 300, 230), 0x800000u);  // transparent: the background
  EXPECT_EQ(Pixel("png.png", 340, 230), 0x00FF00u);  // green at the top right
  EXPECT_EQ(Pixel("jpeg.png", 100, 100), 0x000080u);
  const std::uint32_t yellow = Pixel("jpeg.png", 300, 230);
  EXPECT_GT((yellow >> 16) & 0xFF, 200u);
  EXPECT_GT((yellow >> 8) & 0xFF, 200u);
  EXPECT_LT(yellow & 0xFF, 60u);
}

TEST_F(SaverRunTest, AMadeSaverShowsItsEntriesInTurnAndMovesEndIt) {
  const std::string saver = MakeTwoPictureSaver();
  ASSERT_FALSE(saver.empty());
  // The cursor starts in the middle of the screen: a move there ends
  // nothing, the first real move is swallowed, the second ends the run.
  ASSERT_EQ(Run(saver, "/s",
                "at 500 snapshot one.png\n"
                "at 2900 snapshot two.png\n"
                "at 3000 move 320 240\nat 3100 move 10 10\nat 3200 snapshot still.png\n"
                "at 3300 move 20 20\nat 9000 snapshot gone.png\n"),
            0);
  EXPECT_EQ(Pixel("one.png", 5, 5), 0x000000u);
  EXPECT_EQ(Pixel("two.png", 5, 5), 0xFFFFFFu);
  EXPECT_EQ(Pixel("still.png", 5, 5), 0xFFFFFFu);
  EXPECT_EQ(Pixel("gone.png", 5, 5), 0xFFFFFFFFu);
}

TEST_F(SaverRunTest, AMovieAfterAPhotoPlaysOnItsOwnColourNotThePhotos) {
  std::filesystem::copy_file(std::string(TEST_PHOTOS) + "/quad.png", dir_.File("quad.png"));
  std::filesystem::copy_file(std::string(TEST_MOVIES) + "/movie-3s.avi", dir_.File("clip.avi"));
  const std::string saver = dir_.File("TWO.SCR");
  ASSERT_EQ(RunCommand(Quoted(GLIMMER_MAKE) + " " + Quoted(saver) + " Two " +
                       Quoted(dir_.File("quad.png") + ",0,255,0,1,10,,Centered") + " " +
                       Quoted(dir_.File("clip.avi") + ",0,0,0,0,0")),
            0);
  ASSERT_EQ(Run(saver, "/s", "at 500 snapshot picture.png\nat 4000 snapshot movie.png\nat 4100 stop\n"), 0);
  EXPECT_EQ(Pixel("picture.png", 5, 5), 0x00FF00u);
  // The 80 x 60 movie in the middle; black all round it.
  for (auto [x, y] : {std::pair{5, 5}, {639, 479}, {279, 240}, {320, 209}, {360, 240}, {320, 270}}) {
    EXPECT_EQ(Pixel("movie.png", x, y), 0x000000u) << x << "," << y;
  }
  EXPECT_NE(Pixel("movie.png", 320, 240), 0x000000u);
}

// Each picture entry's start makes the saver window topmost again, which
// activates it and so brings it over the prompt; the show's next step
// puts the prompt back in front, active, before anything can be typed
// into it unseen.
TEST_F(SaverRunTest, ThePasswordPromptStaysInFrontAndActiveAsTheEntriesChange) {
  const std::string saver = MakeTwoPictureSaver();
  ASSERT_FALSE(saver.empty());
  ::mkdir(dir_.File("windows").c_str(), 0700);
  testsupport::WriteText(dir_.File("windows/CONTROL.INI"), "[Screen Saver.Two]\nPWProtected=1\n[ScreenSaver]\nPassword=" +
                                                               StoredPasswordValue("lake") + "\n");
  // The prompt opens at 500; the entries, a second each, change first
  // between 2.5 and 4 seconds and then every few seconds.
  ASSERT_EQ(Run(saver, "/s",
                "at 500 key Shift\nat 1000 snapshot first.png\nat 4000 snapshot second.png\n"
                "at 9000 snapshot later.png\nat 9100 type lake\nat 9200 key Return\n"
                "at 9500 snapshot gone.png\nat 9600 stop\n"),
            0);
  // The prompt's caption, left of its title, in the active caption's blue.
  for (const char* png : {"first.png", "second.png", "later.png"}) EXPECT_EQ(Pixel(png, 200, 150), 0x000080u) << png;
  EXPECT_EQ(Pixel("gone.png", 5, 5), 0xFFFFFFFFu);  // the password ended the run
}

// However the run ends, the movie's device is closed while the timers
// and windows it uses are still there, and the stored movie's temporary
// copy is deleted. (Under AddressSanitizer an exit that closed it later
// was reported as a use after free.) A stop may come in the middle of a
// nested message loop too: the bad movie's message box.
TEST_F(SaverRunTest, ASaverWithAStoredMovieEndsCleanlyByKeyOrByStop) {
  std::filesystem::copy_file(std::string(TEST_MOVIES) + "/movie-3s.avi", dir_.File("clip.avi"));
  testsupport::WriteText(dir_.File("bad.avi"), std::string("RIFF\x10\0\0\0AVI not a movie", 23));
  const struct {
    const char* Name;
    const char* Movie;
    const char* End;
  } cases[] = {
      {"stop", "clip.avi", "at 1000 stop\n"},
      {"a key", "clip.avi", "at 1000 key Escape\nat 2000 stop\n"},
      {"stop in the message box", "bad.avi", "at 1000 stop\n"},
  };
  for (const auto& c : cases) {
    const std::string saver = dir_.File("M.SCR");
    ASSERT_EQ(RunCommand(Quoted(GLIMMER_MAKE) + " " + Quoted(saver) + " M " +
                         Quoted(dir_.File(c.Movie) + ",0,0,64,1,10")),
              0);
    ASSERT_EQ(Run(saver, "/s", std::string("at 900 snapshot shown.png\n") + c.End), 0) << c.Name;
    if (std::string(c.Movie) == "clip.avi") {
      // The movie's first frames: green 60 and blue 120 in the top half.
      EXPECT_EQ(Pixel("shown.png", 320, 225) & 0xFFFFu, 0x3C78u) << c.Name;
      EXPECT_EQ(Pixel("shown.png", 5, 5), 0x000040u) << c.Name;
    }
    const std::string errors = testsupport::ReadText(dir_.File("stderr.txt"));
    EXPECT_EQ(errors.find("Sanitizer"), std::string::npos) << c.Name << ":\n" << errors;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.File("tmp"))) {
      EXPECT_NE(entry.path().filename().string().rfind("GM", 0), 0u) << c.Name << ": " << entry.path() << " left";
    }
  }
}

TEST_F(SaverRunTest, OnARealDisplayTheSaverShowsTheSamePicture) {
  if (RunCommand("command -v xvfb-run") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  const std::string script = "at 60 snapshot shown.png\nat 200 key Escape\n";
  ASSERT_EQ(Run(GLIMMER_EXECUTABLE, "/s", script), 0);
  int w = 0;
  int h = 0;
  const auto headless = testsupport::ReadPng(dir_.File("shown.png"), &w, &h);
  ASSERT_FALSE(headless.empty());
  std::remove(dir_.File("shown.png").c_str());
  // The same run full-screen on an X server of the same size, through SDL.
  testsupport::WriteText(dir_.File("script.txt"), script);
  const std::string env = "GLIMMER_BACKEND=sdl GLIMMER_CLOCK=virtual ASAN_OPTIONS=detect_leaks=0 "
                          "GLIMMER_WINDIR=" + Quoted(dir_.File("windows")) +
                          " XDG_RUNTIME_DIR=" + Quoted(dir_.Path().string()) +
                          " GLIMMER_SCRIPT=" + Quoted(dir_.File("script.txt"));
  ASSERT_EQ(RunCommand("cd " + Quoted(dir_.Path().string()) + " && " + env +
                       " timeout 60 xvfb-run -a -s '-noreset -screen 0 640x480x24' " + Quoted(GLIMMER_EXECUTABLE) + " /s"),
            0);
  const auto shown = testsupport::ReadPng(dir_.File("shown.png"), &w, &h);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 480);
  EXPECT_TRUE(shown == headless);
}

TEST_F(SaverRunTest, WithoutASoundDeviceAMovieSaysSoOnceAndPlaysSilently) {
  if (RunCommand("command -v xvfb-run") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  // A movie of 3 s with sound, shown for 10 s: three plays in 7 s.
  std::filesystem::copy_file(std::string(TEST_MOVIES) + "/movie-3s.avi", dir_.File("clip.avi"));
  const std::string saver = dir_.File("M.SCR");
  ASSERT_EQ(RunCommand(Quoted(GLIMMER_MAKE) + " " + Quoted(saver) + " M " + Quoted(dir_.File("clip.avi") + ",0,0,0,10,0")),
            0);
  // ALSA with a configuration that knows no device, whatever the machine has.
  testsupport::WriteText(dir_.File("alsa.conf"), "");
  testsupport::WriteText(dir_.File("script.txt"), "at 7000 stop\n");
  std::filesystem::create_directories(dir_.File("tmp"));
  const std::string env = "GLIMMER_BACKEND=sdl GLIMMER_CLOCK=virtual ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=alsa "
                          "ALSA_CONFIG_PATH=" + Quoted(dir_.File("alsa.conf")) +
                          " GLIMMER_WINDIR=" + Quoted(dir_.File("windows")) +
                          " XDG_RUNTIME_DIR=" + Quoted(dir_.Path().string()) + " TMPDIR=" + Quoted(dir_.File("tmp")) +
                          " GLIMMER_SCRIPT=" + Quoted(dir_.File("script.txt"));
  ASSERT_EQ(RunCommand("cd " + Quoted(dir_.Path().string()) + " && (" + env +
                       " timeout 60 xvfb-run -a -s '-noreset -screen 0 640x480x24' " + Quoted(saver) +
                       " /s 2>stderr.txt)"),
            0);
  const std::string errors = testsupport::ReadText(dir_.File("stderr.txt"));
  EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
  EXPECT_EQ(errors.rfind("glimmer: no sound (", 0), 0u) << errors;
}

TEST_F(SaverRunTest, ASecondSaverEndsAtOnceWhileAnotherGlimmerRuns) {
  // This test holds the lock that a running Glimmer holds.
  const int lock = ::open(dir_.File("glimmer.lock").c_str(), O_RDWR | O_CREAT, 0600);
  ASSERT_GE(lock, 0);
  ASSERT_EQ(::flock(lock, LOCK_EX | LOCK_NB), 0);
  EXPECT_EQ(Run(GLIMMER_EXECUTABLE, "/s", "at 10 snapshot shown.png\n"), 0);
  EXPECT_EQ(Pixel("shown.png", 5, 5), 0xFFFFFFFFu);
  ::close(lock);
}

TEST_F(SaverRunTest, InAHostsWindowInputEndsNothingAndNoPasswordIsAsked) {
  // Even a protected saver: the host ends it, and its locker asks.
  ::mkdir(dir_.File("windows").c_str(), 0700);
  testsupport::WriteText(dir_.File("windows/CONTROL.INI"),
                         "[Screen Saver.Glimmer]\r\nPWProtected=1\r\n[ScreenSaver]\r\nPassword=X\r\n");
  for (const char* args : {"--root", "-window-id 0x400007"}) {
    std::remove(dir_.File("late.png").c_str());
    EXPECT_EQ(Run(GLIMMER_EXECUTABLE, args,
                  "at 300 key Escape\nat 400 move 10 10\nat 500 move 20 20\nat 600 click 5 5\n"
                  "at 2000 snapshot late.png\nat 2100 stop\n"),
              0)
        << args;
    EXPECT_EQ(Pixel("late.png", 5, 5), 0xC0C0C0u) << args << ": the show goes on";
  }
}

TEST_F(SaverRunTest, ABadHostWindowIsAOneLineErrorWithStatus2) {
  for (const char* args : {"--window-id", "--window-id 0xZZ", "-window-id ''"}) {
    EXPECT_EQ(Run(GLIMMER_EXECUTABLE, args, ""), 2) << args;
  }
  EXPECT_EQ(Run(GLIMMER_EXECUTABLE, "-root", "", "XSCREENSAVER_WINDOW=garbage"), 2);
  // No X display to draw in: SDL is the only backend for a host's window.
  EXPECT_EQ(RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY -u GLIMMER_BACKEND " + Quoted(GLIMMER_EXECUTABLE) +
                       " --root"),
            2);
}

// Started by hand where there is no display, a run would show nothing and
// wait for ever: it says so in one line and how to give one.
TEST_F(SaverRunTest, WithoutADisplayTheMakerAndASaverSayHowToGiveOneAndEndWith2) {
  testsupport::WriteBytes(dir_.File("one.bmp"), testsupport::MakeBmp8(4, 4));
  const std::string saver = dir_.File("ONE.SCR");
  ASSERT_EQ(RunCommand(Quoted(GLIMMER_MAKE) + " " + Quoted(saver) + " One " + Quoted(dir_.File("one.bmp"))), 0);
  struct Case {
    std::string Program;
    const char* Argument;
  };
  const Case cases[] = {{GLIMMER_EXECUTABLE, ""}, {GLIMMER_EXECUTABLE, "/s"}, {saver, "/s"}, {saver, "/c"}};
  for (const Case& c : cases) {
    const std::string name = c.Program + " " + c.Argument;
    EXPECT_EQ(RunCommand("cd " + Quoted(dir_.Path().string()) +
                         " && (env -u DISPLAY -u WAYLAND_DISPLAY -u GLIMMER_BACKEND GLIMMER_WINDIR=windows "
                         "XDG_RUNTIME_DIR=" + Quoted(dir_.Path().string()) + " timeout 10 " + Quoted(c.Program) +
                         " " + c.Argument + " 2>stderr.txt </dev/null)"),
              2)
        << name;
    EXPECT_EQ(testsupport::ReadText(dir_.File("stderr.txt")),
              "glimmer: there is no display to show on: set DISPLAY (or WAYLAND_DISPLAY) to one, "
              "or GLIMMER_BACKEND=headless to run without one\n")
        << name;
  }
}

TEST_F(SaverRunTest, ABadScriptLineIsNamedAndEndsTheRun) {
  EXPECT_NE(Run(GLIMMER_EXECUTABLE, "/s", "at 10 snapshot a.png\nat 20 kye Escape\n"), 0);
}

}  // namespace
