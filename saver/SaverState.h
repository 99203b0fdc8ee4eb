// The saver's program-wide state that outlives one saver window: whether
// the password was given.
#pragma once

#include <cstdint>

struct SaverState {
  // A correct password has been given in this saver run. The password
  // itself and the prompt's flags are ThePasswordState (session).
  bool CloseApproved = false;
};

extern SaverState TheSaverState;

void ResetSaverRecords();
