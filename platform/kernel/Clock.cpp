/*
 * Supplies the program's single clock, either steady real time less stops or a counter that only
 * waiting advances. PlatformClock creates the real one on first use unless SetClock has installed
 * another. Callers compare deadlines with Now() on the same clock, then block in WaitUntil or hand
 * PollTimeoutUntil's result to their own poll.
 */
#include "platform/kernel/Clock.h"

#include "platform/kernel/EndSignals.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <thread>

#include <poll.h>

namespace {

constexpr std::uint64_t MS_PER_DAY = 24ull * 60 * 60 * 1000;

TimeOfDay TimeOfDayFromMs(std::uint64_t msOfDay) {
  msOfDay %= MS_PER_DAY;
  TimeOfDay time;
  time.Hour = static_cast<int>(msOfDay / 3600000);
  time.Minute = static_cast<int>(msOfDay / 60000 % 60);
  time.Second = static_cast<int>(msOfDay / 1000 % 60);
  time.Hundredths = static_cast<int>(msOfDay % 1000 / 10);
  return time;
}

// Real time, less the time the process spent stopped (SIGSTOP): after a
// SIGCONT the time since the clock was last read counts for nothing, so
// timers and movies go on from where they were rather than catching up.
class RealClock final : public Clock {
 public:
  std::uint64_t Now() const override {
    const auto now = std::chrono::steady_clock::now();
    // The gap must be added before lastRead_ is overwritten. Last read at 5 s, continued and read
    // again at 65 s: 60 s go to stopped_ and the result stays 5000. TakeContinued clears its flag,
    // so only one RealClock can count a given stop.
    if (TakeContinued()) stopped_ += now - lastRead_;
    lastRead_ = now;
    const auto elapsed = now - start_ - stopped_;
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
  }
  bool IsVirtual() const override { return false; }
  // Sleeps on the signals' pipe, so that an ending signal or a reset cuts
  // the wait short.
  void WaitUntil(std::uint64_t deadline) override {
    // A timeout or an interrupted poll goes round again and rereads the clock, since a stop may
    // have moved the deadline further off. A readable pipe returns before the deadline and is not
    // drained here, so callers must not assume the time has come.
    while (!EndSignalled()) {
      const std::uint64_t now = Now();
      if (now >= deadline) return;
      const int ms = static_cast<int>(std::min<std::uint64_t>(deadline - now, INT_MAX));
      pollfd wake{SignalWakeDescriptor(), POLLIN, 0};
      if (wake.fd < 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
      } else if (::poll(&wake, 1, ms) > 0) {
        return;
      }
    }
  }
  TimeOfDay LocalTime() const override {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local {};
    ::localtime_r(&seconds, &local);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    TimeOfDay time;
    time.Hour = local.tm_hour;
    time.Minute = local.tm_min;
    time.Second = local.tm_sec;
    time.Hundredths = static_cast<int>(ms / 10);
    return time;
  }

 private:
  const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  mutable std::chrono::steady_clock::time_point lastRead_ = start_;
  mutable std::chrono::steady_clock::duration stopped_{};
};

// Time moves only when someone waits, so a run on it is deterministic.
class VirtualClock final : public Clock {
 public:
  std::uint64_t Now() const override { return now_; }
  bool IsVirtual() const override { return true; }
  void WaitUntil(std::uint64_t deadline) override {
    if (deadline > now_) now_ = deadline;
  }
  // Noon plus the elapsed time: at now_ = 90500 this gives 12:01:30.50, and after twelve hours it
  // wraps to 0:00.
  TimeOfDay LocalTime() const override { return TimeOfDayFromMs(12 * 3600000ull + now_); }

 private:
  std::uint64_t now_ = 0;
};

std::unique_ptr<Clock>& CurrentClock() {
  static std::unique_ptr<Clock> clock;
  return clock;
}

}  // namespace

std::unique_ptr<Clock> MakeRealClock() { return std::make_unique<RealClock>(); }
std::unique_ptr<Clock> MakeVirtualClock() { return std::make_unique<VirtualClock>(); }

Clock& PlatformClock() {
  std::unique_ptr<Clock>& clock = CurrentClock();
  if (!clock) clock = MakeRealClock();
  return *clock;
}

// Destroys the previous clock, so a reference kept from PlatformClock dangles afterwards.
// Installing null makes the next PlatformClock call start a new real clock from zero.
void SetClock(std::unique_ptr<Clock> clock) { CurrentClock() = std::move(clock); }

std::unique_ptr<Clock> MakeClockFromEnvironment(std::string* error) {
  const char* value = std::getenv("GLIMMER_CLOCK");
  const std::string name = value == nullptr ? std::string() : std::string(value);
  if (name.empty() || name == "real") return MakeRealClock();
  if (name == "virtual") return MakeVirtualClock();
  if (error != nullptr) *error = "GLIMMER_CLOCK is \"" + name + "\"; it must be \"real\" or \"virtual\"";
  return nullptr;
}

DWORD GetTickCount() { return static_cast<DWORD>(PlatformClock().Now()); }

std::optional<int> PollTimeoutUntil(const Clock& clock, std::optional<std::uint64_t> deadline) {
  // The virtual clock is tested before the deadline, so it yields -1 even when the deadline has
  // passed.
  if (!deadline || clock.IsVirtual()) return -1;
  const std::uint64_t now = clock.Now();
  if (now >= *deadline) return std::nullopt;
  // Capped at INT_MAX, so a far deadline needs a fresh call after the poll times out.
  return static_cast<int>(std::min<std::uint64_t>(*deadline - now, INT_MAX));
}
