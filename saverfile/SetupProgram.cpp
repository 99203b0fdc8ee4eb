/*
 * Makes the copy of the setup program that goes with a saver. SetupProgramSources and
 * SetupProgramTarget only build paths; WriteSetupProgram takes them, patches the two fields in
 * memory and writes the result in one replacement.
 */
#include "saverfile/SetupProgram.h"

#include "platform/kernel/FileContents.h"
#include "platform/kernel/Utf8.h"
#include "saverfile/SaverLayout.h"

#include <cerrno>
#include <filesystem>

#include <sys/stat.h>

namespace {

constexpr char SETUP_PROGRAM_NAME[] = "GMSETUP.EXE";

// Overwrites exactly as many bytes as field has, so the file keeps its length and the other
// offsets stay right.
void Put(std::string& file, std::size_t offset, const std::string& field) { file.replace(offset, field.size(), field); }

}  // namespace

std::vector<std::string> SetupProgramSources(const std::string& programDir) {
  const std::string installed =
      std::filesystem::path(programDir + GLIMMER_SETUP_FROM_BINDIR + "/" + SETUP_PROGRAM_NAME).lexically_normal();
  return {programDir + SETUP_PROGRAM_NAME, installed};
}

std::string SetupProgramTarget(const std::string& saverPath) {
  // "/home/a/NEW.SCR" gives "/home/a/GMSETUP.EXE"; a bare "NEW.SCR" gives "GMSETUP.EXE".
  const std::size_t slash = saverPath.rfind('/');
  return (slash == std::string::npos ? std::string() : saverPath.substr(0, slash + 1)) + SETUP_PROGRAM_NAME;
}

SetupPatchResult WriteSetupProgram(const std::vector<std::string>& sources, const std::string& target,
                                   const std::string& saverName, const std::string& description) {
  // Checked first, because BlankPadded would silently cut a longer name and the setup program
  // would look for the wrong file.
  if (saverName.size() > SETUP_NAME_LENGTH) return {SetupPatchStatus::NameTooLong, 0, {}};
  for (const std::string& source : sources) {
    struct stat status {};
    // Only a source that stat cannot find passes the search on; one that exists but cannot be used
    // ends it.
    if (::stat(source.c_str(), &status) != 0) continue;
    int error = 0;
    std::optional<std::string> file = kernel::ReadFileContents(source, &error);
    if (!file || file->size() < SETUP_FIELDS_END) return {SetupPatchStatus::Unreadable, file ? 0 : error, source};
    Put(*file, SETUP_NAME_OFFSET, BlankPadded(saverName, SETUP_NAME_LENGTH));
    Put(*file, SETUP_DESCRIPTION_OFFSET, BlankPadded(std::string(utf8::CutToBytes(description, MAX_DESCRIPTION)), SETUP_DESCRIPTION_LENGTH));
    if (!kernel::ReplaceFileContents(target, *file, 0755)) return {SetupPatchStatus::Unwritable, errno, source};
    return {SetupPatchStatus::Patched, 0, source};
  }
  return {SetupPatchStatus::Missing, ENOENT, {}};
}
