/*
 * Works out the directory for the program's profile files from the environment, creates it on
 * first use and remembers it. The remembered path ends in a slash: CreateDirectories makes one
 * directory per slash and would miss the last one without it, while GetWindowsDirectory takes it
 * off for its callers.
 */
#include "platform/kernel/WindowsDirectory.h"

#include <cstdlib>
#include <cstring>
#include <optional>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Empty until the first WindowsDirectory call; later changes to the environment have no effect
// until ResetWindowsDirectory.
std::optional<std::string> cachedDirectory;

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

std::string HomeDirectory() {
  std::string home = Environment("HOME");
  if (!home.empty()) return home;
  if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir != nullptr) {
    return entry->pw_dir;
  }
  return ".";
}

std::string WithSlash(std::string path) {
  if (path.empty() || path.back() != '/') path += '/';
  return path;
}

std::string ResolveDirectory() {
  // A variable that is set but empty counts as not set.
  if (std::string windir = Environment("GLIMMER_WINDIR"); !windir.empty()) return WithSlash(windir);
  std::string config = Environment("XDG_CONFIG_HOME");
  if (config.empty()) config = WithSlash(HomeDirectory()) + ".config";
  return WithSlash(config) + "glimmer/";
}

// mkdir -p with mode 0700 for each directory made; ones that exist keep
// their mode. A failure is left for the file calls to report.
void CreateDirectories(const std::string& path) {
  // Starts at 1 to skip the slash of the root.
  for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
    ::mkdir(path.substr(0, slash).c_str(), 0700);
  }
}

}  // namespace

std::string WindowsDirectory() {
  if (!cachedDirectory) {
    cachedDirectory = ResolveDirectory();
    CreateDirectories(*cachedDirectory);
  }
  return *cachedDirectory;
}

UINT GetWindowsDirectory(char* buffer, UINT size) {
  std::string path = WindowsDirectory();
  if (path.size() > 1) path.pop_back();
  const auto length = static_cast<UINT>(path.size());
  // Too small a buffer is left untouched and the size needed, terminator included, is returned:
  // "/w" needs 3. On success the result is 2, without the terminator.
  if (buffer == nullptr || size <= length) return length + 1;
  std::memcpy(buffer, path.c_str(), path.size() + 1);
  return length;
}

void ResetWindowsDirectory() { cachedDirectory.reset(); }
