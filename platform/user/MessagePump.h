// Running the message loop up to a moment of the platform clock, for
// tests, fuzz targets and benchmarks that drive the program without its
// own loop. With the virtual clock the clock jumps to the next due timer
// or scripted input, so a minute of show takes a moment and every run is
// the same.
#pragma once

#include "platform/user/Messages.h"

#include <cstdint>
#include <functional>

struct PumpOptions {
  // Sees every message before it is dispatched (WM_QUIT included).
  std::function<void(const MSG&)> Watch;
  // Offered every message but WM_QUIT before it is translated and
  // dispatched; true when it handled it (as an application's
  // ProcessAppMsg does for its dialogs).
  std::function<bool(MSG&)> Handle;
  // Asked after each message and before each wait: true ends the run.
  std::function<bool()> Done;
  // What is due at end itself is dispatched too (else it stays queued for
  // the next run).
  bool ThroughEnd = false;
};

// Dispatches (after TranslateMessage) every message due before end,
// waiting on the platform clock for what comes later, until the clock
// reaches end, Done says so, or WM_QUIT comes (it is not dispatched).
// True when WM_QUIT came.
bool PumpMessagesUntil(std::uint64_t end, const PumpOptions& options = {});
