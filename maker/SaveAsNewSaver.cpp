#include "maker/SaveAsNewSaver.h"

#include "maker/CenteredDialog.h"
#include "maker/MakerState.h"
#include "maker/NameSaverDialog.h"
#include "maker/SaverFileDialog.h"
#include "maker/SaverSavedDialog.h"
#include "platform/kernel/File.h"
#include "platform/kernel/Profile.h"
#include "platform/kernel/RunTimeError.h"
#include "platform/user/MessageBox.h"
#include "platform/user/Window.h"
#include "saverfile/EntryText.h"
#include "saverfile/ImageList.h"
#include "saverfile/SaverDescription.h"
#include "saverfile/SaverLayout.h"
#include "saverfile/SaverWriter.h"
#include "saverfile/SetupProgram.h"
#include "saverfile/ShowSettings.h"
#include "saverfile/StartupValues.h"

#include <array>
#include <cstring>

namespace {

constexpr char CONTROL_INI[] = "CONTROL.INI";
constexpr char CAPTION[] = "Unable to create new saver";
constexpr int VALUE_BUFFER = 144;

bool FileExists(const std::string& path) {
  const HFILE file = OpenFile(path, OF_READ | OF_SHARE_DENY_NONE);
  if (file == HFILE_ERROR) return false;
  _lclose(file);
  return true;
}

std::string StartingPath() {
  std::array<char, VALUE_BUFFER> directory{};
  GetPrivateProfileString(TheStartupValues.SaverSection.c_str(), "FileSave", "", directory.data(), VALUE_BUFFER,
                          CONTROL_INI);
  const std::string dir = directory.data();
  return (dir.empty() ? TheStartupValues.WindowsDir : dir) + "gmtest.scr";
}

// Asks for the file until the user takes a new name or agrees to replace
// an existing file; empty when the user cancels.
std::string ChooseSaverPath(TWindow* parent) {
  for (;;) {
    std::string path = StartingPath();
    SaverFileDialog fileDialog(parent, SaverFileDialog::SAVE, &path);
    if (fileDialog.Execute() != IDOK) return {};
    const std::size_t slash = path.rfind('/');
    if (slash != std::string::npos) {
      WritePrivateProfileString(TheStartupValues.SaverSection.c_str(), "FileSave", path.substr(0, slash + 1).c_str(),
                                CONTROL_INI);
    }
    const std::string newPath = NewSaverPath(path);
    if (!FileExists(newPath)) return newPath;
    CenteredDialog question(nullptr, "FileExists");
    if (question.Execute() == IDOK) return newPath;
  }
}

void ReportFailedSave(const SaveResult& result, const std::string& newPath) {
  std::string text;
  switch (result.Status) {
    case SaveStatus::EntryFileMissing:
      text = "The file " + result.Path + " of image " + std::to_string(result.Entry) + " cannot be read: ";
      break;
    case SaveStatus::ProgramUnreadable:
    case SaveStatus::NotGlimmerProgram:
      text = "The program file " + result.Path + " cannot be read: ";
      break;
    default:
      text = "The file " + newPath + " cannot be written: ";
      break;
  }
  text += result.Status == SaveStatus::NotGlimmerProgram ? "it holds no saver record" : std::strerror(result.Error);
  text += ". No saver was made.";
  MessageBox(GetFocus(), text.c_str(), CAPTION, MB_OK);
}

}  // namespace

std::string NewSaverPath(const std::string& chosen) {
  const std::size_t slash = chosen.rfind('/');
  const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  std::string name = chosen.substr(nameStart);
  UpperCaseText(name);
  if (name.find(".SCR") == std::string::npos) name += ".SCR";
  return chosen.substr(0, nameStart) + name;
}

void SaveAsNewSaver(TWindow* parent) {
  TheMakerState.SetupPatched = false;
  if (TheShowSettings.ImagePath.empty()) {
    MessageBox(GetFocus(), "Please select a new image first.", CAPTION, MB_OK);
    return;
  }
  const std::string newPath = ChooseSaverPath(parent);
  if (newPath.empty()) return;
  NameSaverDialog nameDialog(nullptr);
  if (nameDialog.Execute() != IDOK) return;

  const std::string description = StoredDescription(TheMakerState.NewDescription);
  const SaveResult result =
      WriteSaverFile(TheStartupValues.ProgramPath, newPath, description, TheImageList, TheStartupValues.StoreBitmaps);
  // A read or write that fails once the files are open is fatal, as every
  // such I/O error of the program is; what could not be opened or made is
  // said in a message box and ends the command.
  if (result.Status == SaveStatus::IoError) {
    const int error = result.Error ? result.Error : ERROR_DISK_WRITE;
    RunTimeError(error, "writing the new saver " + newPath + " (" + std::strerror(error) + ")");
  }
  if (result.Status != SaveStatus::Saved) {
    ReportFailedSave(result, newPath);
    return;
  }
  // Storing the files walked the list: the show settings name the last
  // stored file until the next entry is parsed.
  if (TheStartupValues.StoreBitmaps && TheImageList.Count > 0) {
    TheShowSettings.ImagePath = EntryPath(TheImageList.Entries[static_cast<std::size_t>(TheImageList.Count)]);
  }

  if (TheStartupValues.MakeSetup && TheStartupValues.StoreBitmaps) {
    const std::string setupPath = SetupProgramPath(TheStartupValues.ProgramDir);
    const std::string name = RemoveBlanks(newPath.substr(newPath.rfind('/') + 1));
    const SetupPatchResult patched = PatchSetupProgram(setupPath, name, description);
    switch (patched.Status) {
      case SetupPatchStatus::Patched:
        TheMakerState.SetupPatched = true;
        break;
      case SetupPatchStatus::Missing: {
        const std::string text = "The file " + setupPath + " was not found - Setup was not created";
        MessageBox(nullptr, text.c_str(), "", MB_OK);
        break;
      }
      case SetupPatchStatus::NameTooLong: {
        // The setup program's name field holds 12 characters; a longer
        // name written there would name another file.
        const std::string text = "The name " + name + " is longer than the 12 characters the setup program "
                                 "holds - Setup was not created";
        MessageBox(nullptr, text.c_str(), "", MB_OK);
        break;
      }
      case SetupPatchStatus::WriteFailed:
        RunTimeError(patched.Error ? patched.Error : ERROR_DISK_WRITE, "writing the setup program " + setupPath);
        break;
    }
  }
  SaverSavedDialog notice(nullptr);
  notice.Execute();
}
