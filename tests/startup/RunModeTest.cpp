/*
 * Runs RunModeFromCommandLine over a table of argument lists and compares the modes; {"/s", "/c"}
 * gives RUN_SAVER because the first argument decides, and "x/Cy" configures because the switch may
 * stand inside it.
 */
#include "session/Session.h"
#include "startup/RunMode.h"

#include "saverfile/StartupValues.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Case {
  std::vector<const char*> Args;
  std::int16_t Expected;
};

TEST(RunModeTest, OnlyTheFirstArgumentCountsAndSlashOrDashCConfigures) {
  const Case cases[] = {
      {{}, RUN_CONFIGURE},          {{"/c"}, RUN_CONFIGURE},     {{"-C"}, RUN_CONFIGURE},
      {{"/c:1234"}, RUN_CONFIGURE}, {{"x/Cy"}, RUN_CONFIGURE},   {{"/s"}, RUN_SAVER},
      {{"-S"}, RUN_SAVER},          {{"/a"}, RUN_SAVER},         {{"/s", "/c"}, RUN_SAVER},
      {{""}, RUN_SAVER},            {{"c"}, RUN_SAVER},
  };
  for (const Case& c : cases) {
    // The program name takes argv[0], so an empty Args gives a count of 1.
    std::vector<const char*> argv = {"glimmer"};
    argv.insert(argv.end(), c.Args.begin(), c.Args.end());
    EXPECT_EQ(RunModeFromCommandLine(static_cast<int>(argv.size()), argv.data()), c.Expected)
        << (c.Args.empty() ? "(none)" : c.Args[0]);
  }
}

}  // namespace
