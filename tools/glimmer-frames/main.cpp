/*
 * Passes the arguments, without the program's name, to RunGlimmerFrames.
 */
#include "tools/glimmer-frames/GlimmerFrames.h"

#include <iostream>

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  return RunGlimmerFrames(args, std::cout, std::cerr);
}
