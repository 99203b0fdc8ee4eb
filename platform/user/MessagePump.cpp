/*
 * Runs a message loop against the platform clock: it takes queued messages one at a time and, once
 * none is left, waits until the nearest of the next timer, the next input and the end.
 */
#include "platform/user/MessagePump.h"

#include "platform/backend/Backend.h"
#include "platform/kernel/Clock.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/Timers.h"

bool PumpMessagesUntil(std::uint64_t end, const PumpOptions& options) {
  for (;;) {
    if (!options.ThroughEnd && PlatformClock().Now() >= end) return false;
    MSG msg;
    if (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE | PM_NOYIELD)) {
      if (options.Watch) options.Watch(msg);
      if (msg.message == WM_QUIT) return true;
      if (!options.Handle || !options.Handle(msg)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
      }
      if (options.Done && options.Done()) return false;
      continue;
    }
    if (options.Done && options.Done()) return false;
    // With ThroughEnd the end is tested here alone, after the queue has run empty, so messages due
    // at that moment still go out.
    if (PlatformClock().Now() >= end) return false;
    std::uint64_t next = end;
    if (auto due = NextTimerDue(); due && *due < next) next = *due;
    if (auto input = PlatformBackend().NextInputTime(); input && *input < next) next = *input;
    PlatformClock().WaitUntil(next);
  }
}
