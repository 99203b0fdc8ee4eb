#include "tools/glimmer-make/GlimmerMake.h"

#include <iostream>

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  return RunGlimmerMake(args, GlimmerBesideTool(), std::cout, std::cerr);
}
