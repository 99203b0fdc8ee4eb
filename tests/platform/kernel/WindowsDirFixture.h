// A fixture whose Windows directory is a fresh temporary directory, so
// that no test reads or writes the user's own profile files.
#pragma once

#include "platform/kernel/WindowsDirectory.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

class WindowsDirTest : public testing::Test {
 protected:
  WindowsDirTest() { ResetWindowsDirectory(); }
  ~WindowsDirTest() override { ResetWindowsDirectory(); }

  // The path of a file in the Windows directory.
  std::string InWindowsDir(const std::string& name) const { return dir_.File(name); }

  testsupport::TempDir dir_;
  testsupport::ScopedEnv windir_{"GLIMMER_WINDIR", dir_.Path().string()};
};
