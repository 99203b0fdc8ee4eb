#include "platform/kernel/ProgramEnd.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

constexpr std::size_t STAGES = 3;

std::array<std::vector<std::function<void()>>, STAGES>& Steps() {
  static std::array<std::vector<std::function<void()>>, STAGES> steps;
  return steps;
}

}  // namespace

void AtProgramEnd(EndStage stage, std::function<void()> step) {
  Steps()[static_cast<std::size_t>(stage)].push_back(std::move(step));
}

void RunProgramEnd() {
  for (auto& stage : Steps()) {
    // Each step is taken out before it runs, so that an end begun inside
    // it neither runs it again nor skips the rest.
    while (!stage.empty()) {
      const std::function<void()> step = std::move(stage.back());
      stage.pop_back();
      if (step) step();
    }
  }
}

void EndProgram(int status) {
  RunProgramEnd();
  std::fflush(nullptr);
  std::exit(status);
}

void ResetProgramEnd() {
  for (auto& stage : Steps()) stage.clear();
}
