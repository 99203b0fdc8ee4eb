// Writing a new saver's name and description into the setup program that
// lies beside the maker, so that it installs that saver.
#pragma once

#include "saverfile/SetupFields.h"

#include <string>

enum class SetupPatchStatus {
  Patched,
  Missing,      // cannot be opened for writing, or too short to be one
  NameTooLong,  // the name does not fit its 12 characters: nothing written
  WriteFailed,  // a seek or write failed after it was opened
};

struct SetupPatchResult {
  SetupPatchStatus Status = SetupPatchStatus::Patched;
  int Error = 0;  // errno of a failed open, seek or write
};

// The setup program of a maker whose directory is programDir (ending in
// '/'): GMSETUP.EXE beside it.
std::string SetupProgramPath(const std::string& programDir);

// Writes saverName and description (cut to 30 characters) into the setup
// program at path, each followed by blanks up to its field's length.
SetupPatchResult PatchSetupProgram(const std::string& path, const std::string& saverName,
                                   const std::string& description);
