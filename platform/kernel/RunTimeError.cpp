#include "platform/kernel/RunTimeError.h"

#include "platform/kernel/ProgramEnd.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace {

RunTimeErrorHandler& Handler() {
  static RunTimeErrorHandler handler;
  return handler;
}

// Set while the handler runs, so that a failure inside it (a message box
// that cannot be shown) still ends the program instead of looping.
bool reporting = false;

}  // namespace

void SetRunTimeErrorHandler(RunTimeErrorHandler handler) { Handler() = std::move(handler); }

std::string RunTimeErrorText(int errorNumber, const std::string& what) {
  std::string text = "Runtime error " + std::to_string(errorNumber);
  if (!what.empty()) text += ": " + what;
  return text;
}

void RunTimeError(int errorNumber, const std::string& what) {
  const std::string text = RunTimeErrorText(errorNumber, what);
  if (Handler() && !reporting) {
    // A copy, so that the handler may replace itself while it runs.
    const RunTimeErrorHandler handler = Handler();
    struct Reporting {
      Reporting() { reporting = true; }
      ~Reporting() { reporting = false; }
    } guard;
    handler(errorNumber, text);
  }
  std::fprintf(stderr, "%s\n", text.c_str());
  std::fflush(stderr);
  EndProgram(std::clamp(errorNumber, 1, 255));
}
