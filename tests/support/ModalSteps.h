// Test steps that run inside whatever modal loop is up when they fall
// due: each is a one-shot timer of its own and is given the active window
// (a dialog, or a message box over it). At the timer quantum a step runs
// up to a quantum late. Steps left when the platform is reset are dropped.
#pragma once

#include "platform/kernel/Clock.h"
#include "platform/user/Input.h"
#include "platform/user/Timers.h"
#include "platform/user/Window.h"

#include <cstdint>
#include <functional>
#include <map>
#include <utility>

namespace testsupport {

using ModalStep = std::function<void(HWND active)>;

namespace modal_steps_internal {
inline std::map<UINT, ModalStep>& Pending() {
  static std::map<UINT, ModalStep> steps;
  return steps;
}
inline void Run(HWND, UINT, UINT id, DWORD) {
  KillTimer(nullptr, id);
  auto it = Pending().find(id);
  if (it == Pending().end()) return;
  const ModalStep step = std::move(it->second);
  Pending().erase(it);
  step(GetActiveWindow());
}
}  // namespace modal_steps_internal

// Runs step when the platform clock reaches at.
inline void StepAt(std::uint64_t at, ModalStep step) {
  const std::uint64_t now = PlatformClock().Now();
  const UINT id = SetTimer(nullptr, 0, static_cast<UINT>(at > now ? at - now : 1), &modal_steps_internal::Run);
  modal_steps_internal::Pending()[id] = std::move(step);
}

// Drops the steps not yet run, with their timers.
inline void DropModalSteps() {
  for (const auto& pending : modal_steps_internal::Pending()) KillTimer(nullptr, pending.first);
  modal_steps_internal::Pending().clear();
}

}  // namespace testsupport
