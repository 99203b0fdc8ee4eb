/*
 * Checks that the module's file name is the resolved path of the running program, and that the
 * C-style call cuts it to fit a buffer.
 */
#include "platform/kernel/Module.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace {

TEST(ModuleTest, NamesTheRunningExecutable) {
  const std::string path = ModuleFileName();
  EXPECT_EQ(path, std::filesystem::canonical("/proc/self/exe").string());
  // Equality with the last possible position means the path ends in this name.
  EXPECT_EQ(path.find("kernel_tests"), path.size() - std::strlen("kernel_tests"));
}

TEST(ModuleTest, GetModuleFileNameCutsToTheBuffer) {
  const std::string path = ModuleFileName();
  char buffer[8];
  std::memset(buffer, '#', sizeof buffer);
  // Five bytes hold four characters and the terminator at buffer[4], so buffer[5] must stay
  // untouched.
  EXPECT_EQ(GetModuleFileName(nullptr, buffer, 5), 4);
  EXPECT_EQ(std::string(buffer), path.substr(0, 4));
  EXPECT_EQ(buffer[5], '#');

  std::string whole(path.size() + 1, '\0');
  EXPECT_EQ(GetModuleFileName(nullptr, whole.data(), static_cast<int>(whole.size())),
            static_cast<int>(path.size()));
  EXPECT_EQ(whole.c_str(), path);
}

}  // namespace
