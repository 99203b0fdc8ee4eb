// GMSETUP.EXE: installs the screen saver whose name the maker wrote into
// this program's own file.
#include "setup/SetupInstall.h"

#include <cstdio>

#include <climits>
#include <unistd.h>

int main() {
  char self[PATH_MAX + 1] = {};
  // The link leads to the running file itself, whose bytes hold the saver's name. readlink adds no
  // terminator, so the string is built below from the returned length.
  const ssize_t length = ::readlink("/proc/self/exe", self, PATH_MAX);
  if (length <= 0) {
    std::fputs("GMSETUP.EXE: cannot find its own file\n", stderr);
    return 1;
  }
  DesktopPaths paths;
  std::string error;
  if (!DesktopPathsFromEnvironment(&paths, &error)) {
    std::fprintf(stderr, "GMSETUP.EXE: %s\n", error.c_str());
    return 1;
  }
  const SetupOutcome outcome = InstallNamedSaver(std::string(self, static_cast<std::size_t>(length)), paths);
  // Refuse's messages have no line end, so one is added for failures only.
  std::fprintf(outcome.Installed ? stdout : stderr, "GMSETUP.EXE: %s%s", outcome.Message.c_str(),
               outcome.Installed ? "" : "\n");
  return outcome.Installed ? 0 : 1;
}
