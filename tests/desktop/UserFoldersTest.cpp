/*
 * Checks which directories PicturesFolder and SaversFolder choose, using a temporary home for each
 * case. HOME points into it and the XDG variables are set or cleared for that scope, so the
 * settings of the machine running the tests do not decide the result.
 */
#include "desktop/UserFolders.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

TEST(UserFoldersTest, ThePicturesFolderIsTheFirstOfItsPlacesThatIsADirectory) {
  struct Case {
    const char* Name;
    std::optional<std::string> Environment;  // XDG_PICTURES_DIR, under home
    const char* UserDirsLine;                // in ~/.config/user-dirs.dirs, or null
    bool MakePictures;                       // ~/Pictures exists
    const char* Expected;                    // under home
  };
  const Case cases[] = {
      {"the environment", "/Bilder", "XDG_PICTURES_DIR=\"$HOME/Fotos\"", true, "/Bilder"},
      {"user-dirs.dirs with $HOME", std::nullopt, "XDG_PICTURES_DIR=\"$HOME/Fotos\"", true, "/Fotos"},
      {"a named folder that is missing", "/gone", "XDG_PICTURES_DIR=\"$HOME/also-gone\"", true, "/Pictures"},
      {"~/Pictures", std::nullopt, nullptr, true, "/Pictures"},
      {"nothing but home", std::nullopt, nullptr, false, ""},
  };
  for (const Case& c : cases) {
    testsupport::TempDir home;
    const std::string h = home.Path().string();
    // Both folders exist in every case, so the first row shows the environment winning over
    // user-dirs.dirs. "/gone" and "/also-gone" are not made, which sends the third row on to
    // ~/Pictures.
    fs::create_directories(h + "/Bilder");
    fs::create_directories(h + "/Fotos");
    if (c.MakePictures) fs::create_directories(h + "/Pictures");
    if (c.UserDirsLine) {
      fs::create_directories(h + "/.config");
      // The comment and the desktop entry come first, so the reader must pass over them to find
      // the pictures line.
      testsupport::WriteText(h + "/.config/user-dirs.dirs",
                             std::string("# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n") +
                                 c.UserDirsLine + "\n");
    }
    testsupport::ScopedEnv homeEnv("HOME", h);
    testsupport::ScopedEnv config("XDG_CONFIG_HOME", std::nullopt);
    testsupport::ScopedEnv pictures("XDG_PICTURES_DIR",
                                    c.Environment ? std::optional<std::string>(h + *c.Environment) : std::nullopt);
    EXPECT_EQ(PicturesFolder(), h + c.Expected) << c.Name;
  }
}

TEST(UserFoldersTest, TheSaversFolderIsMadeWhenMissing) {
  testsupport::TempDir home;
  testsupport::ScopedEnv homeEnv("HOME", home.Path().string());
  // Without XDG_DATA_HOME the default, .local/share under HOME, applies.
  testsupport::ScopedEnv data("XDG_DATA_HOME", std::nullopt);
  const std::string expected = home.Path().string() + "/.local/share/glimmer/savers";
  EXPECT_EQ(SaversFolder(), expected);
  // The home began empty, so the directory can only come from the SaversFolder call above.
  EXPECT_TRUE(fs::is_directory(expected));
}

}  // namespace
