#include "maker/SaveAsNewSaver.h"

#include "desktop/UserFolders.h"
#include "maker/CenteredDialog.h"
#include "maker/MakerState.h"
#include "maker/NameSaverDialog.h"
#include "maker/SaverFileDialog.h"
#include "maker/SaverSavedDialog.h"
#include "platform/kernel/File.h"
#include "platform/kernel/Profile.h"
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
#include <vector>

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

// The folder saved to last, else the one glimmer-desktop installs savers
// into (the hidden configuration folder only when that cannot be made).
std::string StartingPath() {
  std::array<char, VALUE_BUFFER> directory{};
  GetPrivateProfileString(TheStartupValues.SaverSection.c_str(), "FileSave", "", directory.data(), VALUE_BUFFER,
                          CONTROL_INI);
  std::string dir = directory.data();
  if (dir.empty()) {
    const std::string savers = SaversFolder();
    dir = savers.empty() ? TheStartupValues.WindowsDir : savers + "/";
  }
  return dir + "gmtest.scr";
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
    case SaveStatus::IoError:
      // A failed read names the file read; anything else (a full disk,
      // say) is the new file's.
      text = result.Path == newPath ? "The file " + newPath + " cannot be written: "
                                    : "The file " + result.Path + " cannot be read: ";
      break;
    default:
      text = "The file " + newPath + " cannot be written: ";
      break;
  }
  text += result.Status == SaveStatus::NotGlimmerProgram ? "it holds no saver record" : std::strerror(result.Error);
  text += ". No saver was made.";
  MessageBox(GetFocus(), text.c_str(), CAPTION, MB_OK);
}

// The setup program goes into the new saver's folder, so that the two
// travel together; the maker's own copy (perhaps in a folder the user
// cannot write) stays as it is. What stops it is said in a message box.
void MakeSetupProgram(const std::string& newPath, const std::string& description) {
  const std::string name = RemoveBlanks(newPath.substr(newPath.rfind('/') + 1));
  const std::vector<std::string> sources = SetupProgramSources(TheStartupValues.ProgramDir);
  const std::string target = SetupProgramTarget(newPath);
  const SetupPatchResult made = WriteSetupProgram(sources, target, name, description);
  std::string text;
  switch (made.Status) {
    case SetupPatchStatus::Patched:
      TheMakerState.SetupPatched = true;
      return;
    case SetupPatchStatus::Missing:
      text = "The file " + sources[0];
      for (std::size_t i = 1; i < sources.size(); ++i) text += " or " + sources[i];
      text += " was not found";
      break;
    case SetupPatchStatus::Unreadable:
      text = "The setup program " + made.Source + " cannot be read: " +
             (made.Error != 0 ? std::strerror(made.Error) : "it is too short to be one");
      break;
    case SetupPatchStatus::NameTooLong:
      // The setup program's name field holds 12 characters; a longer
      // name written there would name another file.
      text = "The name " + name + " is longer than the 12 characters the setup program holds";
      break;
    case SetupPatchStatus::Unwritable:
      text = "The setup program " + target + " cannot be written: " + std::strerror(made.Error);
      break;
  }
  text += " - Setup was not created";
  MessageBox(nullptr, text.c_str(), "", MB_OK);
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
  // Whatever stops the save (a file that cannot be opened, a disk that
  // fills) is said in a message box; the writer has left nothing behind,
  // and the maker goes on.
  if (result.Status != SaveStatus::Saved) {
    ReportFailedSave(result, newPath);
    return;
  }
  // Storing the files walked the list: the show settings name the last
  // stored file until the next entry is parsed.
  if (TheStartupValues.StoreBitmaps && TheImageList.Count > 0) {
    TheShowSettings.ImagePath = EntryPath(TheImageList.Entries[static_cast<std::size_t>(TheImageList.Count)]);
  }

  if (TheStartupValues.MakeSetup && TheStartupValues.StoreBitmaps) MakeSetupProgram(newPath, description);
  SaverSavedDialog notice(nullptr, newPath);
  notice.Execute();
}
