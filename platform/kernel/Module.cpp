/*
 * Finds the executable's path through /proc and copies it out in the Windows manner.
 */
#include "platform/kernel/Module.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include <unistd.h>

std::string ModuleFileName() {
  // readlink does not say how long the link is, so grow until it fits.
  std::vector<char> buffer(256);
  for (;;) {
    const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length < 0) return {};
    // A completely filled buffer may hold a cut path, so 256 bytes in 256 means another try with
    // 512.
    if (static_cast<std::size_t>(length) < buffer.size()) {
      return std::string(buffer.data(), static_cast<std::size_t>(length));
    }
    buffer.resize(buffer.size() * 2);
  }
}

int GetModuleFileName(HINSTANCE /*instance*/, char* buffer, int size) {
  if (buffer == nullptr || size <= 0) return 0;
  const std::string path = ModuleFileName();
  // With size 5, "/usr/bin" becomes "/usr" and 4 is returned.
  const std::size_t count = std::min(path.size(), static_cast<std::size_t>(size - 1));
  std::memcpy(buffer, path.data(), count);
  buffer[count] = '\0';
  return static_cast<int>(count);
}
