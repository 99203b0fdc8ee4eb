// Just enough of a display backend for a program with no display: it has
// no input of its own and yields by waiting on the platform clock.
#include "platform/backend/Backend.h"

#include "platform/kernel/Clock.h"

#include <chrono>
#include <thread>

namespace {

class HeadlessBackend final : public Backend {
 public:
  const char* Name() const override { return "headless"; }
  void PumpInput(std::vector<InputEvent>&) override {}
  std::optional<std::uint64_t> NextInputTime() const override { return std::nullopt; }

  void Wait(std::optional<std::uint64_t> deadline) override {
    Clock& clock = PlatformClock();
    if (deadline) {
      clock.WaitUntil(*deadline);
      return;
    }
    // Nothing will ever wake a headless program with nothing scheduled.
    // Sleep a little rather than spin, so a stuck run costs no processor.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }

  bool StopRequested() const override { return false; }
  void Present(Framebuffer& screen) override { screen.TakeDirty(); }
  void SetPointerVisible(bool) override {}
};

std::unique_ptr<Backend>& Current() {
  static std::unique_ptr<Backend> backend;
  return backend;
}

}  // namespace

std::unique_ptr<Backend> MakeHeadlessBackend() { return std::make_unique<HeadlessBackend>(); }

Backend& PlatformBackend() {
  if (!Current()) Current() = MakeHeadlessBackend();
  return *Current();
}

void SetBackend(std::unique_ptr<Backend> backend) { Current() = std::move(backend); }
