#include "desktop/WaylandLock.h"

#include "platform/kernel/FileContents.h"
#include "saverfile/SaverLayout.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

std::string LayerCommand(const std::string& saverPath) { return ShellQuoted(saverPath) + " --layer"; }

// The installed saver of that name or file name, else saver as a path.
std::string SaverPathOf(const DesktopPaths& paths, const std::string& saver) {
  for (const InstalledSaver& s : ListSavers(paths)) {
    if (s.Name == saver || fs::path(s.Path).filename() == saver) return s.Path;
  }
  std::error_code ec;
  const fs::path absolute = fs::absolute(saver, ec);
  return ec ? saver : absolute.lexically_normal().string();
}

}  // namespace

std::optional<std::string> SwaylockPluginCommand(const std::string& saverPath) {
  if (saverPath.find_first_of("'\"$`\\") != std::string::npos) return std::nullopt;
  // The saver's own command has single quotes only around a path that
  // needs them (a space); double ones then go around it all.
  const std::string command = LayerCommand(saverPath);
  const char quote = command.find('\'') == std::string::npos ? '\'' : '"';
  return "swaylock-plugin --command-each " + std::string(1, quote) + command + quote;
}

std::string WallpaperLine(const std::string& saverPath) { return "exec " + LayerCommand(saverPath); }

std::string SwayLockFileText(const std::string& saverPath) {
  return "# Written by glimmer-desktop wayland-lock (and replaced by the next one).\n"
         "# The saver as the live wallpaper:\n" +
         WallpaperLine(saverPath) +
         "\n"
         "# and as the lock screen's show, e.g. bindsym $mod+Ctrl+l exec $glimmer_lock\n"
         "set $glimmer_lock " +
         SwaylockPluginCommand(saverPath).value_or("") + "\n";
}

SwayLockResult WriteSwayLock(const DesktopPaths& paths, const std::string& saver) {
  SwayLockResult result;
  result.SaverPath = SaverPathOf(paths, saver);
  if (!ReadProgramLayout(result.SaverPath)) {
    result.Error = saver + " is neither an installed saver nor a Glimmer saver";
    return result;
  }
  if (!SwaylockPluginCommand(result.SaverPath)) {
    result.Error = result.SaverPath + ": a path with a quote, $, ` or \\ cannot go into a lock command";
    return result;
  }
  // Sway reads its config.d only where the user's configuration includes
  // it: a folder that is there says it does.
  std::error_code ec;
  if (fs::is_directory(paths.SwayConfigDir, ec)) {
    const std::string file = paths.SwayConfigDir + "/glimmer";
    if (!kernel::ReplaceFileContents(file, SwayLockFileText(result.SaverPath), 0644)) {
      result.Error = "cannot write " + file + ": " + std::strerror(errno);
      return result;
    }
    result.File = file;
  }
  result.Ok = true;
  return result;
}
