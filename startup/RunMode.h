#pragma once

#include <cstdint>

// The run mode the command line asks for. Only the first argument counts:
// with no argument, or one that contains "/C" or "-C" in any case, the
// program configures (1); any other first argument runs the saver (0).
std::int16_t RunModeFromCommandLine(int argc, const char* const* argv);
