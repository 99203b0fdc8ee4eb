// Just enough of a display backend for a program with no display: input
// comes from the script alone, and waiting moves the platform clock.
#include "platform/backend/HeadlessBackend.h"

#include "platform/kernel/Clock.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

class HeadlessBackend final : public Backend {
 public:
  explicit HeadlessBackend(InputScript script) : script_(std::move(script)) {}

  const char* Name() const override { return "headless"; }

  void PumpInput(std::vector<InputEvent>& out) override {
    script_.Run(PlatformClock().Now(), Screen(), out);
  }

  std::optional<std::uint64_t> NextInputTime() const override { return script_.NextTime(); }

  void Wait(std::optional<std::uint64_t> deadline) override {
    const std::optional<std::uint64_t> next = script_.NextTime();
    if (next && (!deadline || *next < *deadline)) deadline = next;
    if (deadline) {
      PlatformClock().WaitUntil(*deadline);
      return;
    }
    // Nothing will ever wake a headless program with nothing scheduled.
    // Sleep a little rather than spin, so a stuck run costs no processor.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }

  bool StopRequested() const override { return script_.Stopped(); }
  void SetPointerVisible(bool) override {}

 private:
  InputScript script_;
};

std::unique_ptr<Backend>& Current() {
  static std::unique_ptr<Backend> backend;
  return backend;
}

}  // namespace

std::unique_ptr<Backend> MakeHeadlessBackend() { return MakeHeadlessBackend(InputScript()); }

std::unique_ptr<Backend> MakeHeadlessBackend(InputScript script) {
  return std::make_unique<HeadlessBackend>(std::move(script));
}

Backend& PlatformBackend() {
  if (!Current()) Current() = MakeHeadlessBackend();
  return *Current();
}

void SetBackend(std::unique_ptr<Backend> backend) { Current() = std::move(backend); }
