/*
 * Prints each distinct pairing of function and problem to stderr once, remembering the joined text
 * in a set until ForgetReports empties it.
 */
#include "internal/Report.h"

#include <cstdio>
#include <set>
#include <string>

namespace gdi_internal {
namespace {

// A local static is built at first use, so reports work even during static initialisation.
std::set<std::string>& Reported() {
  static std::set<std::string> reported;
  return reported;
}

}  // namespace

void ReportOnce(const char* function, const char* problem) {
  std::string key = std::string(function) + ": " + problem;
  if (!Reported().insert(key).second) return;
  std::fprintf(stderr, "gdi: %s\n", key.c_str());
}

void ReportInvalidHandle(const char* function) { ReportOnce(function, "invalid handle"); }

void ForgetReports() { Reported().clear(); }

}  // namespace gdi_internal
