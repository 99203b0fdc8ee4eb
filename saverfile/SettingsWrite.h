// Writing the saver's settings to CONTROL.INI so that the caller knows
// whether they will be found again: the keys go in one replacement of the
// file, and each value is read back from it afterwards.
#pragma once

#include "platform/kernel/Profile.h"

#include <string>
#include <vector>

enum class SettingsWriteStatus { Written, Failed, NotReadBack };

struct SettingsWriteResult {
  SettingsWriteStatus Status = SettingsWriteStatus::Written;
  int Error = 0;     // the errno of a failed write
  std::string Path;  // the file written: CONTROL.INI in the Windows directory
  bool Ok() const { return Status == SettingsWriteStatus::Written; }
};

// Writes the keys of section (a null value deletes its key) and reads
// every value back: Failed when the file could not be written (nothing
// of it then changed), NotReadBack when a value does not come back as
// written.
SettingsWriteResult WriteSettings(const std::string& section, const std::vector<ProfileKey>& keys);
