/*
 * Checks how the Windows directory is found from GLIMMER_WINDIR, XDG_CONFIG_HOME and HOME, in that
 * order, and that it is created for its owner alone. The answer is cached for the process, so each
 * test resets it after changing the environment and again when done. GetWindowsDirectory is then
 * checked for its buffer and length rules.
 */
#include "platform/kernel/WindowsDirectory.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

struct DirectoryCase {
  const char* Name;
  std::optional<std::string> Windir;  // relative to the test's root
  std::optional<std::string> Xdg;
  const char* Expected;
};

class WindowsDirectoryTest : public testing::TestWithParam<DirectoryCase> {
 protected:
  // An answer cached by an earlier test would otherwise be returned here, whatever the variables
  // say.
  WindowsDirectoryTest() { ResetWindowsDirectory(); }
  ~WindowsDirectoryTest() override { ResetWindowsDirectory(); }

  std::optional<std::string> Under(const std::optional<std::string>& relative) const {
    // Unset and empty pass through unchanged, because the cases tell them apart; a prefix would
    // turn the empty value into a usable directory.
    if (!relative || relative->empty()) return relative;
    return root_.Path().string() + "/" + *relative;
  }

  testsupport::TempDir root_;
};

TEST_P(WindowsDirectoryTest, ResolvesAndCreatesOwnerOnly) {
  const DirectoryCase& c = GetParam();
  testsupport::ScopedEnv windir("GLIMMER_WINDIR", Under(c.Windir));
  testsupport::ScopedEnv xdg("XDG_CONFIG_HOME", Under(c.Xdg));
  // HOME points into the temporary root, so the last fallback also stays out of the user's own
  // directory.
  testsupport::ScopedEnv home("HOME", root_.Path().string());

  const std::string expected = root_.Path().string() + "/" + c.Expected;
  EXPECT_EQ(WindowsDirectory(), expected);
  ASSERT_TRUE(fs::is_directory(expected));
  struct stat status {};
  ASSERT_EQ(::stat(expected.c_str(), &status), 0);
  // The mask drops the file type bits from st_mode and leaves the permissions.
  EXPECT_EQ(status.st_mode & 0777, 0700u);
}

INSTANTIATE_TEST_SUITE_P(
    Environment, WindowsDirectoryTest,
    testing::Values(DirectoryCase{"Windir", "win/dows", "xdg", "win/dows/"},
                    DirectoryCase{"WindirWithSlash", "win/", std::nullopt, "win/"},
                    DirectoryCase{"EmptyWindirFallsBack", "", "xdg", "xdg/glimmer/"},
                    DirectoryCase{"Xdg", std::nullopt, "x/d/g", "x/d/g/glimmer/"},
                    DirectoryCase{"Home", std::nullopt, std::nullopt, ".config/glimmer/"}),
    [](const testing::TestParamInfo<DirectoryCase>& param) { return std::string(param.param.Name); });

TEST(WindowsDirectoryCache, KeepsItsAnswerUntilReset) {
  testsupport::TempDir first;
  testsupport::TempDir second;
  testsupport::ScopedEnv windir("GLIMMER_WINDIR", first.Path().string());
  ResetWindowsDirectory();
  EXPECT_EQ(WindowsDirectory(), first.Path().string() + "/");
  {
    testsupport::ScopedEnv changed("GLIMMER_WINDIR", second.Path().string());
    // The variable has changed, but the first answer stands until the reset below.
    EXPECT_EQ(WindowsDirectory(), first.Path().string() + "/");
    ResetWindowsDirectory();
    EXPECT_EQ(WindowsDirectory(), second.Path().string() + "/");
  }
  // The cache still holds the second directory, which later tests must not see.
  ResetWindowsDirectory();
}

TEST(GetWindowsDirectoryTest, CopiesWithoutTrailingSlashOrAsksForMore) {
  testsupport::TempDir dir;
  testsupport::ScopedEnv windir("GLIMMER_WINDIR", dir.Path().string() + "/");
  ResetWindowsDirectory();
  const std::string expected = dir.Path().string();
  const auto length = static_cast<UINT>(expected.size());

  char buffer[512];
  EXPECT_EQ(GetWindowsDirectory(buffer, sizeof buffer), length);
  EXPECT_EQ(std::string(buffer), expected);

  std::memset(buffer, '#', sizeof buffer);
  // A path of n characters needs n + 1 bytes. With a buffer of n the call returns n + 1 as the
  // size to provide; with n + 1 it copies and returns n, without the zero.
  EXPECT_EQ(GetWindowsDirectory(buffer, length), length + 1) << "the size needed counts the final zero";
  EXPECT_EQ(buffer[0], '#') << "nothing is copied into a buffer that is too small";
  EXPECT_EQ(GetWindowsDirectory(buffer, length + 1), length);
  EXPECT_EQ(std::string(buffer), expected);
  ResetWindowsDirectory();
}

}  // namespace
