/*
 * Looks for the switch anywhere in the upper-cased first argument, so "--config" configures just
 * as "/c" does, while "--root" runs the saver.
 */
#include "startup/RunMode.h"

#include "saverfile/EntryText.h"
#include "saverfile/StartupValues.h"
#include "session/Session.h"

#include <string>

std::int16_t RunModeFromCommandLine(int argc, const char* const* argv) {
  if (argc < 2 || argv[1] == nullptr) return RUN_CONFIGURE;
  std::string first = argv[1];
  UpperCaseText(first);
  if (first.find("/C") != std::string::npos || first.find("-C") != std::string::npos) {
    return RUN_CONFIGURE;
  }
  return RUN_SAVER;
}
