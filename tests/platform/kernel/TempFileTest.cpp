/*
 * Checks that GetTempFileName creates a distinct, empty file in the directory TMPDIR names, falls
 * back to /tmp when the variable is unset, and returns an empty string when the directory does not
 * exist.
 */
#include "platform/kernel/TempFile.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

TEST(TempFileTest, MakesUniqueEmptyFilesWithThePrefixInTmpdir) {
  testsupport::TempDir dir;
  testsupport::ScopedEnv tmpdir("TMPDIR", dir.Path().string());
  const std::string first = GetTempFileName("GM");
  const std::string second = GetTempFileName("GM");
  EXPECT_NE(first, second);
  for (const std::string& path : {first, second}) {
    EXPECT_EQ(fs::path(path).parent_path(), dir.Path());
    EXPECT_EQ(fs::path(path).filename().string().rfind("GM", 0), 0u) << path;
    EXPECT_TRUE(fs::is_regular_file(path)) << path;
    EXPECT_EQ(fs::file_size(path), 0u);
  }
}

TEST(TempFileTest, DefaultsToTmpAndFailsQuietly) {
  {
    testsupport::ScopedEnv tmpdir("TMPDIR", std::nullopt);
    const std::string path = GetTempFileName("GM");
    EXPECT_EQ(path.rfind("/tmp/GM", 0), 0u) << path;
    // This file lies in the real /tmp, outside any TempDir, so the test must remove it itself.
    EXPECT_TRUE(fs::remove(path));
  }
  testsupport::TempDir dir;
  testsupport::ScopedEnv tmpdir("TMPDIR", dir.File("missing"));
  EXPECT_EQ(GetTempFileName("GM"), "");
}

}  // namespace
