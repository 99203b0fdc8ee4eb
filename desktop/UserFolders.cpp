/*
 * Finds directories from the environment and the disk, afresh on each call. The pictures lookup
 * tries its candidates in order and falls back to the home directory, while the savers lookup
 * creates its folder when needed. A filesystem error counts as "not a directory", so callers see
 * an empty string or a fallback.
 */
#include "desktop/UserFolders.h"

#include "desktop/DesktopInstall.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// A relative path is refused, since it would depend on the working directory.
bool IsDirectory(const std::string& path) {
  std::error_code ec;
  return !path.empty() && path[0] == '/' && fs::is_directory(path, ec);
}

// The value of the XDG_PICTURES_DIR line of user-dirs.dirs: a quoted path,
// absolute or beginning with "$HOME/" (the only forms the file holds).
std::string FromUserDirs(const std::string& home) {
  std::string config = Environment("XDG_CONFIG_HOME");
  if (config.empty() || config[0] != '/') config = home + "/.config";
  std::ifstream file(config + "/user-dirs.dirs");
  const std::string key = "XDG_PICTURES_DIR=\"";
  for (std::string line; std::getline(file, line);) {
    if (line.compare(0, key.size(), key) != 0) continue;
    const std::size_t end = line.rfind('"');
    // With no closing quote, rfind finds the key's own opening quote at 17, below key.size() of
    // 18.
    if (end < key.size()) return "";
    std::string value = line.substr(key.size(), end - key.size());
    // substr(5) keeps the slash: "$HOME/Pics" with home "/home/u" gives "/home/u/Pics".
    if (value == "$HOME" || value.compare(0, 6, "$HOME/") == 0) value = home + value.substr(5);
    return value;
  }
  return "";
}

std::string WithoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

}  // namespace

std::string PicturesFolder() {
  const std::string home = WithoutTrailingSlash(Environment("HOME"));
  if (home.empty() || home[0] != '/') return "";
  for (const std::string& candidate : {Environment("XDG_PICTURES_DIR"), FromUserDirs(home), home + "/Pictures"}) {
    if (IsDirectory(candidate)) return WithoutTrailingSlash(candidate);
  }
  return home;
}

std::string SaversFolder() {
  DesktopPaths paths;
  std::string error;
  if (!DesktopPathsFromEnvironment(&paths, &error)) return "";
  std::error_code ec;
  // ec goes unread because the directory test below decides the result.
  fs::create_directories(paths.SaversDir, ec);
  return IsDirectory(paths.SaversDir) ? paths.SaversDir : "";
}
