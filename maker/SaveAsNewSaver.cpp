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
#include "saverfile/SaverLayout.h"
#include "saverfile/SaverWriter.h"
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
  GetPrivateProfileString(Startup.SaverSection.c_str(), "FileSave", "", directory.data(), VALUE_BUFFER,
                          CONTROL_INI);
  const std::string dir = directory.data();
  return (dir.empty() ? Startup.WindowsDir : dir) + "gmtest.scr";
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
      WritePrivateProfileString(Startup.SaverSection.c_str(), "FileSave", path.substr(0, slash + 1).c_str(),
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

std::string Padded(std::string text, int length) {
  text.resize(static_cast<std::size_t>(length), ' ');
  return text;
}

// Writes the new saver's name and description into the setup program;
// false when the setup program cannot be opened.
bool PatchSetupProgram(const std::string& setupPath, const std::string& name, const std::string& description) {
  const HFILE file = OpenFile(setupPath, OF_READWRITE | OF_SHARE_DENY_NONE);
  if (file == HFILE_ERROR) return false;
  // A name longer than the field is cut to it: nothing is written past it.
  const std::string nameField = Padded(name.substr(0, SETUP_NAME_LENGTH), SETUP_NAME_LENGTH);
  const std::string descriptionField = Padded(description, SETUP_DESCRIPTION_LENGTH);
  const bool written = _llseek(file, SETUP_NAME_OFFSET, 0) == SETUP_NAME_OFFSET &&
                       _lwrite(file, nameField.data(), SETUP_NAME_LENGTH) == SETUP_NAME_LENGTH &&
                       _llseek(file, SETUP_DESCRIPTION_OFFSET, 0) == SETUP_DESCRIPTION_OFFSET &&
                       _lwrite(file, descriptionField.data(), SETUP_DESCRIPTION_LENGTH) == SETUP_DESCRIPTION_LENGTH;
  const int error = LastFileError();
  _lclose(file);
  if (!written) RunTimeError(error ? error : ERROR_DISK_WRITE, "writing the setup program " + setupPath);
  return true;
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

  std::string description = TheMakerState.NewDescription;
  if (description.size() > DESCRIPTION_MAX_LENGTH) description.resize(DESCRIPTION_MAX_LENGTH);
  const SaveResult result =
      WriteSaverFile(Startup.ProgramPath, newPath, description, TheImageList, Startup.StoreBitmaps);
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
  if (Startup.StoreBitmaps && TheImageList.Count > 0) {
    TheShowSettings.ImagePath = EntryPath(TheImageList.Entries[static_cast<std::size_t>(TheImageList.Count)]);
  }

  if (Startup.MakeSetup && Startup.StoreBitmaps) {
    std::string setupName = "gmsetup.exe";
    UpperCaseText(setupName);
    const std::string setupPath = Startup.ProgramDir + setupName;
    const std::string name = RemoveBlanks(newPath.substr(newPath.rfind('/') + 1));
    if (PatchSetupProgram(setupPath, name, description)) {
      TheMakerState.SetupPatched = true;
    } else {
      const std::string text = "The file " + setupPath + " was not found - Setup was not created";
      MessageBox(nullptr, text.c_str(), "", MB_OK);
    }
  }
  SaverSavedDialog notice(nullptr);
  notice.Execute();
}
