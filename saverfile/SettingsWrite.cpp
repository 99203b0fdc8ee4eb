/*
 * Writes a group of profile keys in one call, then reads each non-null value back and compares it,
 * so the result tells a failed write from a value that did not survive.
 */
#include "saverfile/SettingsWrite.h"

#include <cerrno>
#include <cstring>

namespace {
constexpr char CONTROL_INI[] = "CONTROL.INI";
}  // namespace

SettingsWriteResult WriteSettings(const std::string& section, const std::vector<ProfileKey>& keys) {
  SettingsWriteResult result;
  result.Path = ProfilePath(CONTROL_INI);
  if (!WritePrivateProfileKeys(section.c_str(), keys, CONTROL_INI)) {
    result.Status = SettingsWriteStatus::Failed;
    result.Error = errno;
    return result;
  }
  for (const ProfileKey& entry : keys) {
    if (entry.Value == nullptr) continue;
    // One character more than the value, so a longer value shows too.
    std::vector<char> buffer(std::strlen(entry.Value) + 2);
    // The value "30" gets 4 bytes, so a stored "305" comes back whole and differs; 3 bytes would
    // cut it to a false match.
    GetPrivateProfileString(section.c_str(), entry.Key, "", buffer.data(), static_cast<int>(buffer.size()),
                            CONTROL_INI);
    if (std::strcmp(buffer.data(), entry.Value) != 0) result.Status = SettingsWriteStatus::NotReadBack;
  }
  return result;
}
