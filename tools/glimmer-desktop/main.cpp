/*
 * Starts glimmer-desktop with paths taken from the environment; if that fails, it ends with 2
 * before reading the arguments.
 */
#include "tools/glimmer-desktop/GlimmerDesktop.h"

#include <iostream>

int main(int argc, char** argv) {
  DesktopPaths paths;
  std::string error;
  if (!DesktopPathsFromEnvironment(&paths, &error)) {
    std::cerr << "glimmer-desktop: " << error << "\n";
    return 2;
  }
  const std::vector<std::string> args(argv + 1, argv + argc);
  return RunGlimmerDesktop(args, paths, std::cout, std::cerr);
}
