// What the setup program GMSETUP.EXE does: it reads the saver's name and
// description that the maker wrote into its own file, finds that saver
// beside itself, and copies it into the user's saver folder.
#pragma once

#include <string>

struct SetupOutcome {
  bool Installed = false;
  // What to tell the user: what was installed where and how to start it,
  // or why nothing was.
  std::string Message;
  std::string InstalledPath;
};

// $XDG_DATA_HOME/glimmer/savers, else $HOME/.local/share/glimmer/savers;
// empty when neither variable is set.
std::string SaverFolder();

// Installs the saver that the setup program at setupPath names into
// saverFolder (made when missing), through a temporary file and a rename;
// the copy is executable.
SetupOutcome InstallNamedSaver(const std::string& setupPath, const std::string& saverFolder);
