// glimmer-desktop run in-process on a temporary home.
#include "desktop/DesktopInstall.h"
#include "desktop/ThemeFile.h"
#include "desktop/WaylandLock.h"
#include "desktop/XScreenSaverPrograms.h"
#include "platform/kernel/Utf8.h"
#include "tests/saverfile/TinyElf.h"
#include "tests/support/TestSupport.h"
#include "tools/glimmer-desktop/GlimmerDesktop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using testsupport::ReadText;
using testsupport::WriteText;

// Gives each test a home of its own under a temporary directory, with every path in paths_ below
// it, so installs never reach the real home. The saver files to install lie beside that home, not
// in it.
class GlimmerDesktopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Only the home itself is made. The savers and themes directories are left for the install to
    // create, and sway's is absent unless a test makes it.
    fs::create_directories(home_);
    paths_.Home = home_;
    paths_.SaversDir = home_ + "/.local/share/glimmer/savers";
    paths_.ThemesDir = home_ + "/.local/share/applications/screensavers";
    paths_.XScreenSaverFile = home_ + "/.xscreensaver";
    paths_.SwayConfigDir = home_ + "/.config/sway/config.d";
    MakeSaver("LAKES.SCR", "Lakes of Ontario");
  }

  // Writes a tiny ELF file carrying the description, which becomes the saver's name when install
  // is given no --name, and returns the file's full path.
  std::string MakeSaver(const std::string& file, const std::string& description) {
    testsupport::TinyElfOptions options;
    options.Description = description;
    testsupport::WriteBytes(dir_.File(file), testsupport::MakeTinyElf(options).Bytes);
    return dir_.File(file);
  }

  int Run(const std::vector<std::string>& args) {
    // Both streams are emptied first, so checks after a call see the output of that run alone.
    out_.str("");
    err_.str("");
    return RunGlimmerDesktop(args, paths_, out_, err_);
  }

  std::string Installed(const std::string& file) const { return paths_.SaversDir + "/" + file; }
  // Takes the name in the form the theme file uses: LAKES.SCR is passed as "lakes-scr" and gives
  // glimmer-lakes-scr.desktop.
  std::string Theme(const std::string& file) const { return paths_.ThemesDir + "/glimmer-" + file + ".desktop"; }
  std::string XScreenSaver() const { return ReadText(paths_.XScreenSaverFile); }
  bool Exists(const std::string& path) const { return fs::exists(path); }

  // Must stay declared before home_, whose initializer calls it; members are initialized in the
  // order they are declared.
  testsupport::TempDir dir_;
  std::string home_ = dir_.File("home");
  DesktopPaths paths_;
  std::ostringstream out_, err_;
};

TEST_F(GlimmerDesktopTest, InstallPutsTheSaverWhereEveryHostFindsItAndRemoveTakesItAllAway) {
  ASSERT_EQ(Run({"install", dir_.File("LAKES.SCR")}), 0) << err_.str();
  const std::string copy = Installed("LAKES.SCR");
  EXPECT_EQ(testsupport::ReadBytes(copy), testsupport::ReadBytes(dir_.File("LAKES.SCR")));
  struct stat status {};
  ASSERT_EQ(::stat(copy.c_str(), &status), 0);
  // The mask drops the file type bits, leaving the permissions: the copy must be executable for
  // everyone and writable by its owner alone.
  EXPECT_EQ(status.st_mode & 0777, 0755u);

  const std::vector<XScreenSaverProgram> listed = ReadXScreenSaverPrograms(XScreenSaver());
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0].Name, "Lakes of Ontario");
  EXPECT_EQ(listed[0].Command, copy + " --root");

  const std::string theme = ReadText(Theme("lakes-scr"));
  const std::vector<std::string> themeLines = {"Type=Application", "Categories=Screensaver;", "Name=Lakes of Ontario",
                                               "Exec=" + copy + " --root", "TryExec=" + copy};
  for (const std::string& line : themeLines) {
    // The line breaks on both sides demand a whole line, so a longer key that ends in "Name="
    // would not pass for Name.
    EXPECT_NE(theme.find("\n" + line + "\n"), std::string::npos) << line;
  }
  EXPECT_NE(out_.str().find("XSECURELOCK_SAVER=" + copy + " xsecurelock"), std::string::npos) << out_.str();
  EXPECT_NE(out_.str().find("swaylock-plugin --command-each '" + copy + " --layer'\n"), std::string::npos)
      << out_.str();
  EXPECT_NE(out_.str().find("exec " + copy + " --layer\n"), std::string::npos) << out_.str();

  ASSERT_EQ(Run({"list"}), 0);
  EXPECT_EQ(out_.str(), "Lakes of Ontario\t" + copy + "\n");

  ASSERT_EQ(Run({"remove", "Lakes of Ontario"}), 0) << err_.str();
  EXPECT_FALSE(Exists(copy));
  EXPECT_FALSE(Exists(Theme("lakes-scr")));
  EXPECT_FALSE(Exists(paths_.XScreenSaverFile)) << "the file install began goes with it";
  ASSERT_EQ(Run({"list"}), 0);
  EXPECT_EQ(out_.str(), "");
  // The saver is already gone, so a second removal fails with status 1 instead of passing
  // silently.
  EXPECT_EQ(Run({"remove", "Lakes of Ontario"}), 1);
}

// A description in UTF-8 reaches the hosts' files as it is; one cut inside
// a character (as an older glimmer-make cut it) loses that piece, and a
// byte that is not UTF-8 becomes U+FFFD: every file written is UTF-8.
TEST_F(GlimmerDesktopTest, TheHostsFilesHoldTheDescriptionAsValidUtf8) {
  // In CUT.SCR the final C3 opens a two-byte character whose second byte is missing, so it is
  // dropped. In LATIN.SCR the E9 is followed by a space, which cannot continue a character, so it
  // becomes EF BF BD, the UTF-8 form of U+FFFD.
  const struct {
    const char* File;
    const char* Description;
    const char* Shown;
  } cases[] = {
      {"KUESTE.SCR", "Ferien K\xC3\xBCste \xE2\x80\x93 M\xC3\xB6we", "Ferien K\xC3\xBCste \xE2\x80\x93 M\xC3\xB6we"},
      {"CUT.SCR", "Summer holiday at the seasid\xC3", "Summer holiday at the seasid"},
      {"LATIN.SCR", "Caf\xE9 au lait", "Caf\xEF\xBF\xBD au lait"},
  };
  // The installs pile up in one home, so the later rounds also check a list that already holds the
  // earlier descriptions.
  for (const auto& c : cases) {
    MakeSaver(c.File, c.Description);
    ASSERT_EQ(Run({"install", dir_.File(c.File)}), 0) << err_.str();
    const std::string theme = ReadText(paths_.ThemesDir + "/" + ThemeFileName(c.File));
    EXPECT_TRUE(utf8::IsValid(XScreenSaver())) << c.File;
    EXPECT_TRUE(utf8::IsValid(theme)) << c.File;
    EXPECT_NE(XScreenSaver().find(c.Shown), std::string::npos) << XScreenSaver();
    // The line break after the name catches stray bytes left behind it, which a plain search for
    // the text would miss.
    EXPECT_NE(theme.find(std::string("Name=") + c.Shown + "\n"), std::string::npos) << theme;
  }
}

TEST_F(GlimmerDesktopTest, AnExistingXScreenSaverFileKeepsEveryOtherLine) {
  const std::string shapes[] = {
      // as XScreenSaver's settings write it
      "# XScreenSaver Preferences File\ntimeout:\t0:10:00\nprograms:\t\t\t\\\n\t\tmaze --root\t\\n\\\n"
      "-\t\"Matrix\" xmatrix --root\t\\n\\\n\nlock:\t\tFalse\n",
      // a list continued over lines that look like comments
      "! my settings\nprograms: maze --root \\n\\\n# was qix \\n\\\n  xmatrix --root\nmode:\t\trandom\n",
  };
  for (const std::string& before : shapes) {
    WriteText(paths_.XScreenSaverFile, before);
    ::chmod(paths_.XScreenSaverFile.c_str(), 0600);
    ASSERT_EQ(Run({"install", dir_.File("LAKES.SCR"), "--name", "Lakes"}), 0) << err_.str();
    const std::string after = XScreenSaver();
    // Every line of the old file is still there, in its order.
    std::size_t at = 0;
    // Each search starts where the last match ended, so a line that was kept but moved ahead of
    // its predecessor fails as well as one that was lost.
    std::istringstream lines(before);
    for (std::string line; std::getline(lines, line);) {
      const std::size_t found = after.find(line, at);
      EXPECT_NE(found, std::string::npos) << line;
      if (found != std::string::npos) at = found + line.size();
    }
    std::vector<XScreenSaverProgram> listed = ReadXScreenSaverPrograms(after);
    EXPECT_EQ(listed.size(), ReadXScreenSaverPrograms(before).size() + 1);
    struct stat status {};
    ::stat(paths_.XScreenSaverFile.c_str(), &status);
    EXPECT_EQ(status.st_mode & 0777, 0600u) << "the file keeps its permissions";

    // Installing again replaces the line rather than adding a second.
    ASSERT_EQ(Run({"install", dir_.File("LAKES.SCR"), "--name", "Lakes"}), 0) << err_.str();
    // listed still holds the programs read after the first install, so an equal count means no
    // second line was added.
    EXPECT_EQ(ReadXScreenSaverPrograms(XScreenSaver()).size(), listed.size());

    // Removes by file name a saver that was installed under the name "Lakes", so both ways of
    // naming it are covered.
    ASSERT_EQ(Run({"remove", "LAKES.SCR"}), 0) << err_.str();
    listed = ReadXScreenSaverPrograms(XScreenSaver());
    const std::vector<XScreenSaverProgram> original = ReadXScreenSaverPrograms(before);
    ASSERT_EQ(listed.size(), original.size());
    // Compares the commands in order, which shows that the user's own programs kept their places
    // after the saver came and went.
    for (std::size_t i = 0; i < listed.size(); ++i) EXPECT_EQ(listed[i].Command, original[i].Command);
  }
}

TEST_F(GlimmerDesktopTest, AnXScreenSaverFileThatCannotBeReadStopsTheInstallBeforeAnythingIsWritten) {
  struct Case {
    const char* What;
    std::function<void()> Make;
  };
  // The NUL case gives its length, 18, because a string built from the pointer alone would end at
  // the NUL and leave an ordinary readable file.
  const Case cases[] = {
      {"a directory", [&] { fs::create_directories(paths_.XScreenSaverFile); }},
      {"a NUL byte", [&] { WriteText(paths_.XScreenSaverFile, std::string("timeout: 0:05:00\0\n", 18)); }},
      {"unreadable",
       [&] {
         WriteText(paths_.XScreenSaverFile, "timeout: 0:05:00\n");
         ::chmod(paths_.XScreenSaverFile.c_str(), 0);
       }},
  };
  for (const Case& c : cases) {
    // Clears what the previous case left; the directory of the first case would otherwise keep the
    // second from writing its file. remove_all takes either kind.
    fs::remove_all(paths_.XScreenSaverFile);
    c.Make();
    if (std::string(c.What) == "unreadable" && ::access(paths_.XScreenSaverFile.c_str(), R_OK) == 0) {
      continue;  // root reads every file
    }
    EXPECT_EQ(Run({"install", dir_.File("LAKES.SCR")}), 1) << c.What;
    const std::string error = err_.str();
    EXPECT_NE(error.find(paths_.XScreenSaverFile), std::string::npos) << error;
    // Exactly one line break means the error is a single line.
    EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << error;
    // Neither the copy nor the theme may exist, so the XScreenSaver file has to be read before the
    // install writes its first file.
    EXPECT_FALSE(Exists(Installed("LAKES.SCR"))) << c.What;
    EXPECT_FALSE(Exists(Theme("lakes-scr"))) << c.What;
  }
  ::chmod(paths_.XScreenSaverFile.c_str(), 0600);
}

TEST_F(GlimmerDesktopTest, TwoInstallsAtOnceBothLand) {
  MakeSaver("RIVERS.SCR", "Rivers");
  // A lost update shows up only when the two threads interleave badly, so the race is run many
  // times. Each round ends with the file gone and so starts from the same state.
  for (int round = 0; round < 20; ++round) {
    std::string errors[2];
    // Calls InstallSaver directly because Run would have both threads writing to the shared out_
    // and err_. Each thread stores its error in its own slot, read only after the joins.
    std::thread one([&] { errors[0] = InstallSaver(paths_, dir_.File("LAKES.SCR"), std::nullopt).Error; });
    std::thread two([&] { errors[1] = InstallSaver(paths_, dir_.File("RIVERS.SCR"), std::nullopt).Error; });
    one.join();
    two.join();
    ASSERT_EQ(errors[0] + errors[1], "");
    // Both installs read, change and write the same file; if one wrote over the other's change, a
    // single program would be left here.
    ASSERT_EQ(ReadXScreenSaverPrograms(XScreenSaver()).size(), 2u) << "round " << round << ":\n" << XScreenSaver();
    std::thread three([&] { errors[0] = RemoveSaver(paths_, "Lakes of Ontario").Error; });
    std::thread four([&] { errors[1] = RemoveSaver(paths_, "Rivers").Error; });
    three.join();
    four.join();
    ASSERT_EQ(errors[0] + errors[1], "");
    // Whichever removal comes second finds no other program in the list and has to take the file
    // away too.
    ASSERT_FALSE(Exists(paths_.XScreenSaverFile)) << "round " << round << ":\n" << XScreenSaver();
  }
}

TEST_F(GlimmerDesktopTest, BadArgumentsAndFilesThatAreNoSavers) {
  WriteText(dir_.File("notes.txt"), "not a program");
  struct Case {
    std::vector<std::string> Args;
    int Status;
  };
  // Status 2 answers a command line with a wrong shape, such as a missing or extra argument;
  // status 1 answers a well-formed command that could not be carried out.
  const Case cases[] = {
      {{}, 2},
      {{"frob"}, 2},
      {{"install"}, 2},
      {{"install", dir_.File("LAKES.SCR"), dir_.File("LAKES.SCR")}, 2},
      {{"install", dir_.File("LAKES.SCR"), "--name"}, 2},
      {{"remove"}, 2},
      {{"list", "x"}, 2},
      {{"install", dir_.File("notes.txt")}, 1},
      {{"install", dir_.File("missing.scr")}, 1},
      {{"remove", "Nothing Here"}, 1},
      {{"wayland-lock"}, 2},
      {{"wayland-lock", "Lakes of Ontario", "x"}, 2},
      {{"wayland-lock", dir_.File("notes.txt")}, 1},
      {{"wayland-lock", "Nothing Here"}, 1},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const std::string& a : c.Args) line += a + " ";
    EXPECT_EQ(Run(c.Args), c.Status) << line;
    EXPECT_FALSE(err_.str().empty()) << line;
  }
  EXPECT_FALSE(Exists(paths_.SaversDir + "/notes.txt"));
  // The failed installs must not leave behind an XScreenSaver file they had begun.
  EXPECT_FALSE(Exists(paths_.XScreenSaverFile));
}

TEST_F(GlimmerDesktopTest, WaylandLockWritesTheLinesIntoSwaysConfigDWhenItIsThere) {
  ASSERT_EQ(Run({"install", dir_.File("LAKES.SCR")}), 0) << err_.str();
  const std::string copy = Installed("LAKES.SCR");
  const std::string file = paths_.SwayConfigDir + "/glimmer";
  struct Case {
    std::string Saver;  // as given
    std::string Path;   // what the lines run
    bool ConfigDir;
  };
  // A name or a bare file name leads to the installed copy, but a full path is run as given: the
  // third case expects the file outside the home. The last case repeats the first without sway's
  // directory.
  const Case cases[] = {
      {"Lakes of Ontario", copy, true},
      {"LAKES.SCR", copy, true},
      {dir_.File("LAKES.SCR"), dir_.File("LAKES.SCR"), true},
      {"Lakes of Ontario", copy, false},
  };
  for (const Case& c : cases) {
    // Removes the file the previous case wrote, so the text read below comes from this run.
    fs::remove_all(home_ + "/.config");
    if (c.ConfigDir) fs::create_directories(paths_.SwayConfigDir);
    ASSERT_EQ(Run({"wayland-lock", c.Saver}), 0) << c.Saver << ": " << err_.str();
    const std::string lock = "swaylock-plugin --command-each '" + c.Path + " --layer'";
    const std::string wallpaper = "exec " + c.Path + " --layer";
    EXPECT_NE(out_.str().find(lock + "\n"), std::string::npos) << out_.str();
    EXPECT_NE(out_.str().find(wallpaper + "\n"), std::string::npos) << out_.str();
    if (!c.ConfigDir) {
      EXPECT_FALSE(Exists(home_ + "/.config")) << "no folder is made for sway";
      continue;
    }
    const std::string text = ReadText(file);
    EXPECT_NE(text.find("\n" + wallpaper + "\n"), std::string::npos) << text;
    // In sway's file the lock command is the value of a variable, while the wallpaper line stands
    // as a command by itself.
    EXPECT_NE(text.find("\nset $glimmer_lock " + lock + "\n"), std::string::npos) << text;
  }
}

TEST(WaylandLockTest, TheLockCommandReadsTheSameThroughTwoShells) {
  // swaylock-plugin's argument is itself a command: a shell (or sway's
  // set line, then its shell) reads the line, and another the argument.
  struct Case {
    std::string Path;
    bool HasCommand;
  };
  // Spaces and parentheses can be carried through both readings. A single quote, dollar sign,
  // double quote or backslash in the path gives no command at all, so the caller must expect
  // nullopt.
  const Case cases[] = {
      {"/home/u/.local/share/glimmer/savers/LAKES.SCR", true},
      {"/home/u/My Savers/LAKES (2).SCR", true},
      {"/home/u/it's/LAKES.SCR", false},
      {"/home/$USER/LAKES.SCR", false},
      {"/home/u/a\"b.SCR", false},
      {"/home/u/a\\b.SCR", false},
  };
  for (const Case& c : cases) {
    const std::optional<std::string> command = SwaylockPluginCommand(c.Path);
    ASSERT_EQ(command.has_value(), c.HasCommand) << c.Path;
    if (!command) continue;
    const std::string prefix = "swaylock-plugin --command-each ";
    // Searching back from position 0 can match only at the start, so this tests for a prefix.
    ASSERT_EQ(command->rfind(prefix, 0), 0u) << *command;
    // The first shell takes off the outer quotes and prints the argument as swaylock-plugin would
    // receive it.
    const std::string argument = testsupport::ReadCommandOutput("printf %s " + command->substr(prefix.size()));
    // The second shell splits that argument into words, and the bar after each makes the
    // boundaries visible: the path with spaces must come out as "/home/u/My Savers/LAKES
    // (2).SCR|--layer|", not broken at its spaces.
    const std::string words = testsupport::ReadCommandOutput("set -- " + argument + "; printf '%s|' \"$@\"");
    EXPECT_EQ(words, c.Path + "|--layer|") << *command;
  }
}

TEST(DesktopPathsTest, XdgDataHomeElseTheHomesOwnPlaces) {
  struct Case {
    std::optional<std::string> Home;
    std::optional<std::string> DataHome;
    bool Ok;
    std::string SaversDir;
  };
  // An empty or relative XDG_DATA_HOME counts as unset and falls back to the home. Without a home
  // the call fails even when the data directory is given, since other paths still hang from the
  // home.
  const Case cases[] = {
      {"/h", std::nullopt, true, "/h/.local/share/glimmer/savers"},
      {"/h", "", true, "/h/.local/share/glimmer/savers"},
      {"/h", "relative/data", true, "/h/.local/share/glimmer/savers"},
      {"/h", "/data", true, "/data/glimmer/savers"},
      {std::nullopt, "/data", false, ""},
      {"", "/data", false, ""},
  };
  for (const Case& c : cases) {
    testsupport::ScopedEnv home("HOME", c.Home);
    testsupport::ScopedEnv data("XDG_DATA_HOME", c.DataHome);
    // Unset so that a value from the environment running the tests cannot move the sway directory
    // checked below.
    testsupport::ScopedEnv config("XDG_CONFIG_HOME", std::nullopt);
    DesktopPaths paths;
    std::string error;
    EXPECT_EQ(DesktopPathsFromEnvironment(&paths, &error), c.Ok) << c.Home.value_or("(unset)");
    if (!c.Ok) continue;
    EXPECT_EQ(paths.SaversDir, c.SaversDir);
    // "glimmer/savers" has 14 characters; cutting them from "/data/glimmer/savers" leaves
    // "/data/", the root that the themes share with the savers.
    EXPECT_EQ(paths.ThemesDir, c.SaversDir.substr(0, c.SaversDir.size() - 14) + "applications/screensavers");
    // This file stays in the home even when XDG_DATA_HOME moves the savers and themes elsewhere.
    EXPECT_EQ(paths.XScreenSaverFile, *c.Home + "/.xscreensaver");
    EXPECT_EQ(paths.SwayConfigDir, *c.Home + "/.config/sway/config.d");
  }
}

}  // namespace
