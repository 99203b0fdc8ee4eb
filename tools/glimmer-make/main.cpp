#include "saverfile/PendingSave.h"
#include "tools/glimmer-make/GlimmerMake.h"

#include <iostream>

int main(int argc, char** argv) {
  // A save cut short by a signal leaves no partial file in the target folder.
  RemovePendingSaveOnSignals();
  const std::vector<std::string> args(argv + 1, argv + argc);
  return RunGlimmerMake(args, GlimmerBesideTool(), std::cout, std::cerr);
}
