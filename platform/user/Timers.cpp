#include "platform/user/Timers.h"

#include "platform/kernel/Clock.h"
#include "platform/user/Window.h"
#include "internal/TimerTable.h"

#include <algorithm>
#include <vector>

namespace {

struct Timer {
  HWND Window = nullptr;
  UINT Id = 0;
  TIMERPROC Proc = nullptr;
  std::uint64_t Interval = 0;  // whole quanta, in ms
  std::uint64_t Due = 0;
};

std::vector<Timer>& Timers() {
  static std::vector<Timer> timers;
  return timers;
}

UINT& Quantum() {
  static UINT quantum = 55;
  return quantum;
}

// Ticks happen only on the quantum grid: the first grid point at or after t.
std::uint64_t OnGrid(std::uint64_t t) {
  const std::uint64_t q = Quantum();
  return (t + q - 1) / q * q;
}

std::uint64_t RoundedInterval(UINT elapse) {
  const std::uint64_t q = Quantum();
  const std::uint64_t quanta = std::max<std::uint64_t>(1, (elapse + q - 1) / q);
  return quanta * q;
}

// The tick after the one taken at now: the timer keeps the ticks it was
// set on however late its message is taken, and the ticks that passed
// while nobody took it make no message of their own.
std::uint64_t NextDue(const Timer& timer, std::uint64_t now) {
  std::uint64_t next = timer.Due + timer.Interval;
  if (next <= now) next += ((now - next) / timer.Interval + 1) * timer.Interval;
  return next;
}

}  // namespace

void SetTimerQuantum(UINT milliseconds) { Quantum() = std::max<UINT>(1, milliseconds); }
UINT GetTimerQuantum() { return Quantum(); }

UINT SetTimer(HWND window, UINT id, UINT elapse, TIMERPROC proc) {
  if (window != nullptr && !IsWindow(window)) return 0;
  auto& timers = Timers();
  if (window == nullptr) {
    // A timer without a window gets an id of its own.
    id = 1;
    while (std::any_of(timers.begin(), timers.end(),
                       [&](const Timer& t) { return t.Window == nullptr && t.Id == id; })) {
      ++id;
    }
  }
  const std::uint64_t now = PlatformClock().Now();
  Timer timer{window, id, proc, RoundedInterval(elapse), 0};
  // The interval counts whole ticks, the first of them the next one: a
  // timer of one tick or less comes at the next tick.
  timer.Due = OnGrid(now + timer.Interval - Quantum() + 1);
  for (Timer& t : timers) {
    if (t.Window == window && t.Id == id) {
      t = timer;
      return id == 0 ? 1 : id;
    }
  }
  timers.push_back(timer);
  return id == 0 ? 1 : id;
}

BOOL KillTimer(HWND window, UINT id) {
  auto& timers = Timers();
  auto it = std::find_if(timers.begin(), timers.end(),
                         [&](const Timer& t) { return t.Window == window && t.Id == id; });
  if (it == timers.end()) return FALSE;
  timers.erase(it);
  return TRUE;
}

std::optional<std::uint64_t> NextTimerDue() {
  std::optional<std::uint64_t> next;
  for (const Timer& t : Timers()) {
    if (!next || t.Due < *next) next = t.Due;
  }
  return next;
}

namespace user_internal {

bool TakeDueTimer(MSG* msg, HWND window, bool remove) {
  const std::uint64_t now = PlatformClock().Now();
  Timer* chosen = nullptr;
  for (Timer& t : Timers()) {
    if (t.Due > now) continue;
    if (window != nullptr && t.Window != window) continue;
    if (chosen == nullptr || t.Due < chosen->Due) chosen = &t;
  }
  if (chosen == nullptr) return false;
  msg->hwnd = chosen->Window;
  msg->message = WM_TIMER;
  msg->wParam = chosen->Id;
  msg->lParam = reinterpret_cast<LPARAM>(chosen->Proc);
  msg->time = static_cast<DWORD>(now);
  if (remove) chosen->Due = NextDue(*chosen, now);
  return true;
}

void KillWindowTimers(HWND window) {
  auto& timers = Timers();
  timers.erase(std::remove_if(timers.begin(), timers.end(),
                              [&](const Timer& t) { return t.Window == window; }),
               timers.end());
}

void ResetTimers() { Timers().clear(); }

}  // namespace user_internal
