/*
 * Words a failed settings write as a sentence and shows it. The wording stands apart from the
 * message box, so a caller with no one to ask can print it instead.
 */
#include "maker/SettingsFailure.h"

#include <cstring>

namespace {
constexpr char CAPTION[] = "Settings not saved";
}  // namespace

std::string SettingsFailureText(const SettingsWriteResult& result, const std::string& what) {
  if (result.Status == SettingsWriteStatus::NotReadBack) {
    return what + " was written to " + result.Path + " but does not read back from it.";
  }
  // Error is taken as an errno value, so pass only failed results: an Ok one would be worded as a
  // failure too.
  return what + " could not be written to " + result.Path + ": " + std::strerror(result.Error) + ".";
}

int ReportSettingsFailure(HWND owner, const SettingsWriteResult& result, const std::string& what,
                          const std::string& next, UINT buttons) {
  const std::string text = SettingsFailureText(result, what) + "\r\r" + next;
  return MessageBox(owner, text.c_str(), CAPTION, buttons | MB_ICONEXCLAMATION);
}
