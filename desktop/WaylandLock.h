// A saver on Wayland compositors with the layer shell (sway, Hyprland,
// river, niri): the command that locks the screen with swaylock-plugin
// showing the saver on every output, and the line that makes it the live
// wallpaper. Both run the saver with --layer.
#pragma once

#include "desktop/DesktopInstall.h"

#include <optional>
#include <string>

// swaylock-plugin --command-each '<saver> --layer', quoted so that a
// shell and a sway `set` line (which reads the quotes once more before
// its shell does) both read it alike; nullopt for a path with a quote,
// $, ` or \, which has no such form.
std::optional<std::string> SwaylockPluginCommand(const std::string& saverPath);
// exec <saver> --layer: sway's (and i3-style configs') start-up line.
std::string WallpaperLine(const std::string& saverPath);

// The file glimmer-desktop wayland-lock writes into sway's config.d: the
// wallpaper line, and the lock command as $glimmer_lock for a key
// binding or swayidle. saverPath must have a lock command.
std::string SwayLockFileText(const std::string& saverPath);

struct SwayLockResult {
  bool Ok = false;
  std::string Error;      // one line, when not Ok
  std::string SaverPath;  // the saver the lines run
  std::string File;       // what was written; empty when sway's config.d is not there
};

// saver is an installed saver's name or file name, or the path of a
// saver. Writes SwayLockFileText into paths.SwayConfigDir (as "glimmer",
// replacing the last one) when that folder exists.
SwayLockResult WriteSwayLock(const DesktopPaths& paths, const std::string& saver);
