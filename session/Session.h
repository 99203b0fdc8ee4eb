// What this run of the program does next: the pass to run (the saver, the
// configuration dialog, or a test of one entry or of the whole list) and
// whether that pass tests one entry. Start-up sets them from the command
// line; the maker's Test buttons ask for a test pass, and a test pass sets
// the configuration pass again as it begins.
#pragma once

#include <cstdint>

// 0 run as saver, 1 configure, 2 test one entry, 3 test the whole list.
constexpr std::int16_t RUN_SAVER = 0;
constexpr std::int16_t RUN_CONFIGURE = 1;
constexpr std::int16_t RUN_TEST_ENTRY = 2;
constexpr std::int16_t RUN_TEST_LIST = 3;

struct Session {
  std::int16_t RunMode = RUN_CONFIGURE;
  // The pass shows only the entry in TheShowSettings, until it is ended,
  // and the image settings dialog then reopens with those settings.
  bool SingleEntryTest = false;
};

extern Session TheSession;
