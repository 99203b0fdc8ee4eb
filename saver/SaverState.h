// The saver's program-wide state that outlives one saver window: whether
// the password was given, and the idle stepping of the saver's
// application.
#pragma once

#include <cstdint>

struct SaverState {
  // Idle passes between two idle steps of the main window; 0 switches
  // idle stepping off. The show is driven by its timer instead, so it
  // stays 0.
  std::int16_t IdleStepInterval = 0;
  // A correct password has been given in this saver run. The password
  // itself and the prompt's flags are ThePasswordState (saverfile).
  bool CloseApproved = false;
};

extern SaverState TheSaverState;

void ResetSaverRecords();
