// What the setup program GMSETUP.EXE does: it reads the saver's name that
// the maker wrote into its own file, finds that saver beside itself, and
// installs it for the desktop's screen-saver hosts as glimmer-desktop
// install does (desktop/DesktopInstall.h).
#pragma once

#include "desktop/DesktopInstall.h"

#include <string>

struct SetupOutcome {
  bool Installed = false;
  // What to tell the user: what was installed where and for which hosts,
  // or why nothing was.
  std::string Message;
};

// Installs the saver that the setup program at setupPath names into the
// places paths gives.
SetupOutcome InstallNamedSaver(const std::string& setupPath, const DesktopPaths& paths);
