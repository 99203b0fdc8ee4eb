// The platform clock. Timers, GetTickCount, the time of day used to
// reseed random numbers, movie playback and scripted input all read it,
// so a run on the virtual clock is deterministic.
#pragma once

#include "platform/kernel/WinTypes.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

struct TimeOfDay {
  int Hour = 0;
  int Minute = 0;
  int Second = 0;
  int Hundredths = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  // Milliseconds since the clock started.
  virtual std::uint64_t Now() const = 0;
  virtual bool IsVirtual() const = 0;
  // Waits until Now() >= deadline. The real clock sleeps; the virtual
  // clock jumps there at once. A deadline in the past returns at once.
  virtual void WaitUntil(std::uint64_t deadline) = 0;
  // The local time of day now. The virtual clock starts at 12:00:00.00.
  virtual TimeOfDay LocalTime() const = 0;
};

std::unique_ptr<Clock> MakeRealClock();
std::unique_ptr<Clock> MakeVirtualClock();

// How long a wait for the display may block before deadline on clock, in
// milliseconds for poll: -1 without a deadline or on the virtual clock
// (which jumps instead of waiting), nothing once the deadline has come.
std::optional<int> PollTimeoutUntil(const Clock& clock, std::optional<std::uint64_t> deadline);

// The program's clock: the real clock unless SetClock installed another.
Clock& PlatformClock();
void SetClock(std::unique_ptr<Clock> clock);
// The clock that GLIMMER_CLOCK names ("real", the default, or "virtual").
// Returns null and sets *error for another value.
std::unique_ptr<Clock> MakeClockFromEnvironment(std::string* error);

// Milliseconds since start, wrapping at 32 bits as Windows' does.
DWORD GetTickCount();
