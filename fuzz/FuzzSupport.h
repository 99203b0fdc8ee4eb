// What the fuzz targets share: a file of the process's own in the
// temporary directory for code that reads its input from a file, and the
// platform set-up of a run without a display.
#pragma once

#include "platform/backend/Framebuffer.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/kernel/Clock.h"
#include "platform/user/Platform.h"
#include "platform/user/Timers.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace fuzzsupport {

// The same path on every call of one process, so a run writes one file
// over and over; fuzzing jobs in parallel each have their own.
inline std::string TempPath(const std::string& name) {
  return (std::filesystem::temp_directory_path() /
          ("glimmer-fuzz-" + std::to_string(getpid()) + "-" + name))
      .string();
}

inline void WriteFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// A fresh platform on the virtual clock and the headless backend with no
// script, over a screen of width x height.
inline void StartPlatform(int width, int height) {
  ResetUser();
  SetClock(MakeVirtualClock());
  SetBackend(MakeHeadlessBackend(InputScript{}));
  SetTimerQuantum(55);
  ScreenFramebuffer().Resize(width, height);
}

}  // namespace fuzzsupport
