// Putting a made saver where the Linux desktop's screen-saver hosts find
// it, and taking it away again: the code behind glimmer-desktop, and what
// the setup program registers what it installs with.
//
// Installing copies the saver into $XDG_DATA_HOME/glimmer/savers/ (the
// copy keeps the saver's file name), adds its line to the list of
// ~/.xscreensaver, and writes a theme file for the MATE and Xfce savers
// into $XDG_DATA_HOME/applications/screensavers/. Each file is replaced
// through a temporary file and a rename, and ~/.xscreensaver is read and
// written under an advisory lock (flock on ~/.xscreensaver.lock), so two
// installs at once both land. Removing takes away exactly these three.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct DesktopPaths {
  std::string Home;
  std::string SaversDir;         // $XDG_DATA_HOME/glimmer/savers
  std::string ThemesDir;         // $XDG_DATA_HOME/applications/screensavers
  std::string XScreenSaverFile;  // $HOME/.xscreensaver
  std::string SwayConfigDir;     // $XDG_CONFIG_HOME/sway/config.d
};

// From $HOME, $XDG_DATA_HOME and $XDG_CONFIG_HOME; an unset, empty or
// relative $XDG_DATA_HOME means $HOME/.local/share (MATE's saver runs its
// themes with no XDG variable at all), and $XDG_CONFIG_HOME $HOME/.config. False with *error set without a home.
bool DesktopPathsFromEnvironment(DesktopPaths* paths, std::string* error);

struct InstalledSaver {
  std::string Name;  // the name the hosts show: the saver's description
  std::string Path;  // the installed copy
  std::string ThemeFile;
  bool InXScreenSaver = false;  // ~/.xscreensaver's list runs it
};

struct DesktopResult {
  bool Ok = false;
  std::string Error;  // one line, when not Ok
  InstalledSaver Saver;
};

// Installs the saver at saverPath, shown as name (default: its own
// description). Installing a saver of the same file name again replaces
// it. Refuses, changing nothing, a file that is not a Glimmer program and
// a ~/.xscreensaver that is not a readable file.
DesktopResult InstallSaver(const DesktopPaths& paths, const std::string& saverPath,
                           const std::optional<std::string>& name);

// What an install did, for the user: the saver's name and copy, then one
// line for each host (XScreenSaver, MATE and Xfce, xsecurelock); each line
// ends in a newline.
std::string InstallReport(const DesktopPaths& paths, const InstalledSaver& saver);

// Removes the installed saver whose name or file name is name.
DesktopResult RemoveSaver(const DesktopPaths& paths, const std::string& name);

// The installed savers, by file name.
std::vector<InstalledSaver> ListSavers(const DesktopPaths& paths);

// text as one word of a shell command: as it is when it holds nothing
// the shell reads, else in single quotes.
std::string ShellQuoted(const std::string& text);

// The command a host runs: the saver's path as a shell word, and --root.
std::string HostCommand(const std::string& saverPath);
