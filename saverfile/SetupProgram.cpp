#include "saverfile/SetupProgram.h"
#include "platform/kernel/Utf8.h"

#include "platform/kernel/File.h"
#include "saverfile/SaverLayout.h"

namespace {

bool WriteAt(HFILE file, std::size_t offset, const std::string& bytes) {
  return _llseek(file, static_cast<long long>(offset), FILE_BEGIN) == static_cast<long long>(offset) &&
         _lwrite(file, bytes.data(), static_cast<long>(bytes.size())) == static_cast<long>(bytes.size());
}

}  // namespace

std::string SetupProgramPath(const std::string& programDir) { return programDir + "GMSETUP.EXE"; }

SetupPatchResult PatchSetupProgram(const std::string& path, const std::string& saverName,
                                   const std::string& description) {
  if (saverName.size() > SETUP_NAME_LENGTH) return {SetupPatchStatus::NameTooLong, 0};
  const HFILE file = OpenFile(path, OF_READWRITE | OF_SHARE_DENY_NONE);
  if (file == HFILE_ERROR) return {SetupPatchStatus::Missing, LastFileError()};
  if (FileSize(file) < static_cast<long long>(SETUP_FIELDS_END)) {
    _lclose(file);
    return {SetupPatchStatus::Missing, 0};
  }
  const std::string shown(utf8::CutToBytes(description, MAX_DESCRIPTION));
  const bool written = WriteAt(file, SETUP_NAME_OFFSET, BlankPadded(saverName, SETUP_NAME_LENGTH)) &&
                       WriteAt(file, SETUP_DESCRIPTION_OFFSET, BlankPadded(shown, SETUP_DESCRIPTION_LENGTH));
  const int error = written ? 0 : LastFileError();
  _lclose(file);
  return {written ? SetupPatchStatus::Patched : SetupPatchStatus::WriteFailed, error};
}
