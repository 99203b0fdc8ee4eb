// The setup program GMSETUP.EXE that a save with "Make Install Program"
// puts beside the new saver, so that the two travel together: a copy of
// the one that comes with the maker, with the saver's name and
// description in its two fields.
#pragma once

#include "saverfile/SetupFields.h"

#include <string>
#include <vector>

enum class SetupPatchStatus {
  Patched,
  Missing,      // no setup program in any of the places looked in
  Unreadable,   // one is there but cannot be read (Error), or is too short to be one (Error 0)
  NameTooLong,  // the name does not fit its 12 characters: nothing written
  Unwritable,   // the copy beside the saver cannot be written (Error)
};

struct SetupPatchResult {
  SetupPatchStatus Status = SetupPatchStatus::Patched;
  int Error = 0;
  std::string Source;  // the setup program that was copied, or could not be read
};

// Where a maker whose directory is programDir (ending in '/') finds its
// setup program, in this order: beside itself (a build tree, or a folder
// Glimmer was unpacked into), then in the libexec folder of an installed
// Glimmer.
std::vector<std::string> SetupProgramSources(const std::string& programDir);

// GMSETUP.EXE in the folder of the saver at saverPath.
std::string SetupProgramTarget(const std::string& saverPath);

// Copies the first of sources that exists to target with saverName and
// description (cut to 30 characters) in its fields, each followed by
// blanks up to its field's length. The copy is executable and replaces
// target through a temporary file and a rename, so a failure leaves
// target as it was; target may be the source itself.
SetupPatchResult WriteSetupProgram(const std::vector<std::string>& sources, const std::string& target,
                                   const std::string& saverName, const std::string& description);
