/*
 * Holds the registered makers in a function-local static, built on first use.
 */
#include "startup/MainWindows.h"

namespace {
MainWindowMakers& Makers() {
  static MainWindowMakers makers;
  return makers;
}
}  // namespace

void SetMainWindowMakers(MainWindowMakers makers) { Makers() = std::move(makers); }
const MainWindowMakers& GetMainWindowMakers() { return Makers(); }
