/*
 * Installs a saver for the current user, removes it again and lists what is installed. A saver
 * exists in three places: its program in the savers directory, a theme file, and a program line in
 * ~/.xscreensaver. The program file decides whether a saver counts as installed; the other two
 * only describe it to the hosts. Install therefore writes the program first and the settings line
 * last, and removal goes the opposite way. Both hold one lock from reading the settings text until
 * they return, while listing takes no lock.
 */
#include "desktop/DesktopInstall.h"
#include "platform/kernel/Utf8.h"

#include "desktop/ThemeFile.h"
#include "desktop/XScreenSaverPrograms.h"
#include "platform/kernel/FileContents.h"
#include "saverfile/SaverLayout.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Starts from a fresh result, so saver details gathered before the failure do not reach the
// caller.
DesktopResult Failure(std::string text) {
  DesktopResult result;
  result.Error = std::move(text);
  return result;
}

std::string Reason(int error) { return std::strerror(error); }

// Holds the advisory lock beside ~/.xscreensaver while it lives.
class XScreenSaverLock {
 public:
  explicit XScreenSaverLock(const std::string& file) {
    // The lock is on a separate file, which stays behind afterwards. O_CLOEXEC matters because a
    // flock belongs to the open file: a program started with the descriptor inherited could keep
    // the lock held.
    fd_ = ::open((file + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ >= 0) {
      // Waits until another holder lets go; a signal that interrupts the wait only starts it
      // again.
      while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
      }
    }
  }
  ~XScreenSaverLock() {
    // Closing the descriptor also releases the lock, so every return of the owning function does.
    if (fd_ >= 0) ::close(fd_);
  }
  XScreenSaverLock(const XScreenSaverLock&) = delete;
  XScreenSaverLock& operator=(const XScreenSaverLock&) = delete;
  bool Held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// What ~/.xscreensaver holds now: its text ("" when it does not exist),
// or an error when it is there but cannot be read as a file.
bool ReadXScreenSaverFile(const std::string& path, std::string* text, std::string* error) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) {
    // A missing file reads as empty text, so a first install needs no special case.
    if (errno == ENOENT) {
      text->clear();
      return true;
    }
    *error = "cannot look at " + path + ": " + Reason(errno);
    return false;
  }
  // stat follows symbolic links, so a link to a regular file is accepted, while a directory or
  // pipe is refused before it is opened.
  if (!S_ISREG(status.st_mode)) {
    *error = path + " is not a file; XScreenSaver's settings must be a file there";
    return false;
  }
  int readError = 0;
  std::optional<std::string> content = kernel::ReadFileContents(path, &readError);
  if (!content) {
    *error = "cannot read " + path + ": " + Reason(readError);
    return false;
  }
  if (content->find('\0') != std::string::npos) {
    *error = path + " holds a NUL byte, which XScreenSaver does not read as text; it is left as it is";
    return false;
  }
  *text = std::move(*content);
  return true;
}

// The counterpart of the reader: empty text deletes the file, and a file already gone counts as
// success.
bool WriteXScreenSaverFile(const std::string& path, const std::string& text, std::string* error) {
  if (text.empty()) {
    if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
  } else if (kernel::ReplaceFileContents(path, text, 0644)) {
    return true;
  }
  *error = "cannot write " + path + ": " + Reason(errno);
  return false;
}

// Lists the characters known to be plain instead of the special ones, so an unforeseen character
// gets quoted. An empty string needs quotes too, or the argument would vanish from the command
// line.
bool NeedsShellQuotes(const std::string& s) {
  return s.empty() || std::any_of(s.begin(), s.end(), [](char c) {
           return !(std::isalnum(static_cast<unsigned char>(c)) || std::strchr("/._-+,:=@%", c) != nullptr);
         });
}

// A name fit for a line of the hosts' files: no control characters.
// A name as the hosts' files may hold it: valid UTF-8 (a character cut at
// the end of a description entry is dropped, any other bad byte becomes
// U+FFFD) without control characters.
std::string Printable(const std::string& name) {
  // The cut end has to go first: repairing first would turn the half character into U+FFFD and
  // keep it.
  std::string text = utf8::Repaired(utf8::WithoutCutEnd(name));
  for (char& c : text) {
    // Each control character becomes one space, so a line feed in a name cannot split a line of
    // the hosts' files.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  }
  return text;
}

std::string ThemePath(const DesktopPaths& paths, const std::string& fileName) {
  return paths.ThemesDir + "/" + ThemeFileName(fileName);
}

bool CreateDirectories(const std::string& dir, std::string* error) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) {
    *error = "cannot create " + dir + ": " + ec.message();
    return false;
  }
  return true;
}

bool Listed(const std::string& xscreensaver, const std::string& command) {
  for (const XScreenSaverProgram& p : ReadXScreenSaverPrograms(xscreensaver)) {
    // Compares the whole command text, so the caller must pass exactly what HostCommand builds.
    if (p.Command == command) return true;
  }
  return false;
}

// The installed saver of fileName, named as its theme file names it (the
// name given at install), else by its own description.
InstalledSaver Describe(const DesktopPaths& paths, const std::string& fileName, const std::string& xscreensaver) {
  InstalledSaver saver;
  saver.Path = paths.SaversDir + "/" + fileName;
  saver.ThemeFile = ThemePath(paths, fileName);
  int error = 0;
  if (std::optional<std::string> theme = kernel::ReadFileContents(saver.ThemeFile, &error)) {
    saver.Name = ThemeName(*theme);
  }
  if (saver.Name.empty()) {
    if (std::optional<ProgramLayout> layout = ReadProgramLayout(saver.Path)) {
      saver.Name = ReadOwnDescription(saver.Path, layout->DescriptionOffset);
    }
  }
  if (saver.Name.empty()) saver.Name = fileName;
  saver.InXScreenSaver = Listed(xscreensaver, HostCommand(saver.Path));
  return saver;
}

}  // namespace

bool DesktopPathsFromEnvironment(DesktopPaths* paths, std::string* error) {
  const char* home = std::getenv("HOME");
  // Only absolute paths count. A relative or empty XDG value is ignored below in favour of the
  // default: XDG_DATA_HOME=share still gives HOME/.local/share.
  if (home == nullptr || home[0] != '/') {
    *error = "HOME is not set to a directory";
    return false;
  }
  paths->Home = home;
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  const std::string data =
      dataHome != nullptr && dataHome[0] == '/' ? std::string(dataHome) : paths->Home + "/.local/share";
  paths->SaversDir = data + "/glimmer/savers";
  paths->ThemesDir = data + "/applications/screensavers";
  paths->XScreenSaverFile = paths->Home + "/.xscreensaver";
  const char* configHome = std::getenv("XDG_CONFIG_HOME");
  const std::string config =
      configHome != nullptr && configHome[0] == '/' ? std::string(configHome) : paths->Home + "/.config";
  paths->SwayConfigDir = config + "/sway/config.d";
  return true;
}

// A single quote cannot appear inside single quotes, so each one closes the string, adds an
// escaped quote and opens it again: it's becomes 'it'\''s'.
std::string ShellQuoted(const std::string& s) {
  if (!NeedsShellQuotes(s)) return s;
  std::string out = "'";
  for (char c : s) {
    if (c == '\'') out += "'\\''";
    else out += c;
  }
  return out + "'";
}

// Install, removal and listing all find a saver's settings line by this text. If its form changes,
// lines written earlier no longer match.
std::string HostCommand(const std::string& saverPath) { return ShellQuoted(saverPath) + " --root"; }

DesktopResult InstallSaver(const DesktopPaths& paths, const std::string& saverPath,
                           const std::optional<std::string>& name) {
  const std::optional<ProgramLayout> layout = ReadProgramLayout(saverPath);
  if (!layout) {
    struct stat status {};
    if (::stat(saverPath.c_str(), &status) != 0) return Failure("cannot read " + saverPath + ": " + Reason(errno));
    return Failure(saverPath + " is not a Glimmer saver");
  }
  const std::string fileName = fs::path(saverPath).filename().string();
  // Checked because the file name becomes part of the command, which has to fit on one line of the
  // settings.
  if (fileName.empty() || fileName.find('\n') != std::string::npos) {
    return Failure("the file name of " + saverPath + " cannot be used");
  }
  DesktopResult result;
  InstalledSaver& saver = result.Saver;
  saver.Name = Printable(name ? *name : ReadOwnDescription(saverPath, layout->DescriptionOffset));
  if (saver.Name.empty()) saver.Name = fileName;
  saver.Path = paths.SaversDir + "/" + fileName;
  saver.ThemeFile = ThemePath(paths, fileName);
  const std::string command = HostCommand(saver.Path);

  XScreenSaverLock lock(paths.XScreenSaverFile);
  if (!lock.Held()) return Failure("cannot lock " + paths.XScreenSaverFile + ".lock: " + Reason(errno));
  std::string xscreensaver;
  // Read before anything is copied, so settings that cannot be read stop the install with no file
  // changed.
  if (!ReadXScreenSaverFile(paths.XScreenSaverFile, &xscreensaver, &result.Error)) return result;

  // The saver's copy first, so the hosts never list a saver that is not there.
  int readError = 0;
  const std::optional<std::string> program = kernel::ReadFileContents(saverPath, &readError);
  if (!program) return Failure("cannot read " + saverPath + ": " + Reason(readError));
  if (!CreateDirectories(paths.SaversDir, &result.Error) || !CreateDirectories(paths.ThemesDir, &result.Error)) {
    return result;
  }
  std::error_code same;
  // Installing from the installed copy itself skips the write. On a first install the target does
  // not exist, equivalent reports false, and the copy is made.
  if (!fs::equivalent(saverPath, saver.Path, same) && !kernel::ReplaceFileContents(saver.Path, *program, 0755)) {
    return Failure("cannot write " + saver.Path + ": " + Reason(errno));
  }
  if (!kernel::ReplaceFileContents(saver.ThemeFile, ThemeFileText(saver.Name, saver.Path), 0644)) {
    return Failure("cannot write " + saver.ThemeFile + ": " + Reason(errno));
  }
  // Dropping an earlier line for the same command first means a repeated install leaves one line,
  // with the new name. Finding none is normal, so the result is not looked at.
  RemoveXScreenSaverProgram(xscreensaver, command);
  xscreensaver = AddXScreenSaverProgram(xscreensaver, XScreenSaverProgramLine(saver.Name, command));
  if (!WriteXScreenSaverFile(paths.XScreenSaverFile, xscreensaver, &result.Error)) return result;
  saver.InXScreenSaver = true;
  result.Ok = true;
  return result;
}

std::string InstallReport(const DesktopPaths& paths, const InstalledSaver& saver) {
  return "installed \"" + saver.Name + "\" as " + saver.Path + "\n" +
         "  XScreenSaver: listed in " + paths.XScreenSaverFile + "; choose \"" + saver.Name +
         "\" in xscreensaver-settings\n" +
         "  MATE and Xfce: the theme " + saver.ThemeFile + "\n" +
         "  xsecurelock: XSECURELOCK_SAVER=" + ShellQuoted(saver.Path) + " xsecurelock\n";
}

DesktopResult RemoveSaver(const DesktopPaths& paths, const std::string& name) {
  XScreenSaverLock lock(paths.XScreenSaverFile);
  if (!lock.Held()) return Failure("cannot lock " + paths.XScreenSaverFile + ".lock: " + Reason(errno));
  DesktopResult result;
  std::string xscreensaver;
  if (!ReadXScreenSaverFile(paths.XScreenSaverFile, &xscreensaver, &result.Error)) return result;

  // Reads the settings a second time under the lock held here. ListSavers must not take that lock
  // itself: a second open of the lock file would wait for this one for ever.
  const std::vector<InstalledSaver> installed = ListSavers(paths);
  auto it = std::find_if(installed.begin(), installed.end(), [&](const InstalledSaver& s) {
    // Either the shown name or the file name will do. If two savers share a name, the first in
    // file name order is taken, and the file name tells them apart.
    return s.Name == name || fs::path(s.Path).filename() == name;
  });
  if (it == installed.end()) return Failure("no saver named \"" + name + "\" is installed");
  result.Saver = *it;

  // The settings file is rewritten only if a line was really removed.
  if (RemoveXScreenSaverProgram(xscreensaver, HostCommand(it->Path)) &&
      !WriteXScreenSaverFile(paths.XScreenSaverFile, xscreensaver, &result.Error)) {
    return result;
  }
  result.Saver.InXScreenSaver = false;
  if (::unlink(it->ThemeFile.c_str()) != 0 && errno != ENOENT) {
    return Failure("cannot remove " + it->ThemeFile + ": " + Reason(errno));
  }
  // The program goes last because listing finds savers by it: if an earlier step fails, the saver
  // can still be found and removal run again. Files already gone are no error.
  if (::unlink(it->Path.c_str()) != 0 && errno != ENOENT) {
    return Failure("cannot remove " + it->Path + ": " + Reason(errno));
  }
  result.Ok = true;
  return result;
}

std::vector<InstalledSaver> ListSavers(const DesktopPaths& paths) {
  std::string xscreensaver;
  std::string ignored;
  // Settings that cannot be read do not stop the listing; the savers then show as not in
  // XScreenSaver.
  ReadXScreenSaverFile(paths.XScreenSaverFile, &xscreensaver, &ignored);
  std::vector<std::string> names;
  std::error_code ec;
  // A savers directory that cannot be opened, such as before the first install, gives an empty
  // list.
  for (const fs::directory_entry& entry : fs::directory_iterator(paths.SaversDir, ec)) {
    const std::string fileName = entry.path().filename().string();
    // A copy on its way in is a hidden temporary file.
    if (fileName.empty() || fileName[0] == '.' || !entry.is_regular_file(ec)) continue;
    names.push_back(fileName);
  }
  // Directory order is unspecified; sorting keeps the list, and the choice among equal names in
  // removal, stable.
  std::sort(names.begin(), names.end());
  std::vector<InstalledSaver> savers;
  for (const std::string& fileName : names) savers.push_back(Describe(paths, fileName, xscreensaver));
  return savers;
}
