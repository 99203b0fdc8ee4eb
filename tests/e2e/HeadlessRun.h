// What the whole-program tests share: quoting for the shell, running a
// command, running a built program headless on the virtual clock under a
// script in a folder of the test's own, and reading a snapshot's pixel.
#pragma once

#include "tests/support/Png.h"
#include "tests/support/TestSupport.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <sys/wait.h>

namespace e2e {

// s in single quotes for the shell (the tests' paths hold no quote).
inline std::string Quoted(const std::string& s) { return "'" + s + "'"; }

// The exit status of command run by the shell, its output dropped (-1 when
// it did not exit).
inline int RunCommand(const std::string& command) {
  const int status = std::system((command + " >/dev/null 2>&1").c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs program with argument headless at 640x480 on the virtual clock,
// under script, in dir: CONTROL.INI in dir/windows, temporary files in
// dir/tmp, standard error in dir/stderr.txt (also put in *errors when
// given). moreEnv goes before the other settings. The exit status, or -1.
inline int RunHeadless(const testsupport::TempDir& dir, const std::string& program, const std::string& argument,
                       const std::string& script, const std::string& moreEnv = "",
                       std::string* errors = nullptr) {
  testsupport::WriteText(dir.File("script.txt"), script);
  std::filesystem::create_directories(dir.File("tmp"));
  std::filesystem::create_directories(dir.File("windows"));
  const std::string env = moreEnv + " GLIMMER_BACKEND=headless GLIMMER_CLOCK=virtual GLIMMER_SCREEN=640x480 "
                          "GLIMMER_WINDIR=" + Quoted(dir.File("windows")) +
                          " XDG_RUNTIME_DIR=" + Quoted(dir.Path().string()) + " TMPDIR=" + Quoted(dir.File("tmp")) +
                          " GLIMMER_SCRIPT=" + Quoted(dir.File("script.txt"));
  const int status = RunCommand("cd " + Quoted(dir.Path().string()) + " && (" + env + " timeout 60 " +
                                Quoted(program) + " " + argument + " 2>stderr.txt)");
  if (errors) *errors = testsupport::ReadText(dir.File("stderr.txt"));
  return status;
}

// The 0x00RRGGBB pixel at x, y of a snapshot in dir (all ones when the
// file or the point is not there).
inline std::uint32_t SnapshotPixel(const testsupport::TempDir& dir, const std::string& png, int x, int y) {
  int w = 0;
  int h = 0;
  const auto pixels = testsupport::ReadPng(dir.File(png), &w, &h);
  if (pixels.empty() || x < 0 || y < 0 || x >= w || y >= h) return 0xFFFFFFFF;
  return pixels[static_cast<std::size_t>(y * w + x)];
}

}  // namespace e2e
