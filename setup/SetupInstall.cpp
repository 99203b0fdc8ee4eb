/*
 * Installs the saver named in the setup program's own file. InstallNamedSaver reads that file,
 * takes the name from its fields, builds the path beside itself and lets KindOfSaver check the
 * file there before InstallSaver is called. Every step that fails returns through Refuse with a
 * message for the user, so nothing is installed unless all checks passed.
 */
#include "setup/SetupInstall.h"

#include "platform/kernel/FileContents.h"
#include "saverfile/ByteSource.h"
#include "saverfile/SaverLayout.h"
#include "saverfile/SetupFields.h"

#include <array>
#include <cstring>
#include <span>

namespace {

enum class SaverKind { Missing, Other, Made };

// Whether path is a saver made with Glimmer: a Glimmer program whose
// stamp marks it as made. *error is why a missing one cannot be opened.
SaverKind KindOfSaver(const std::string& path, int* error) {
  const HFILE file = OpenFile(path, OF_READ | OF_SHARE_DENY_NONE);
  if (file == HFILE_ERROR) {
    *error = LastFileError();
    return SaverKind::Missing;
  }
  const std::optional<ProgramLayout> layout = ReadProgramLayout(file);
  const FileSource source(file);
  std::array<std::uint8_t, SAVER_STAMP_SIZE> stamp{};
  // The order matters: the layout must exist before its StampOffset is used, and the stamp is
  // interpreted only after all its bytes were read. A file that fails at any step counts as Other,
  // not Missing.
  const bool made = layout && source.Valid() &&
                    source.ReadAt(static_cast<std::uint64_t>(layout->StampOffset), stamp.data(), stamp.size()) &&
                    StampFromBytes(stamp).IsMadeSaver();
  _lclose(file);
  return made ? SaverKind::Made : SaverKind::Other;
}

SetupOutcome Refuse(std::string message) { return SetupOutcome{false, std::move(message)}; }

}  // namespace

SetupOutcome InstallNamedSaver(const std::string& setupPath, const DesktopPaths& paths) {
  int error = 0;
  const std::optional<std::string> self = kernel::ReadFileContents(setupPath, &error);
  const std::optional<SetupFields> fields =
      self ? ParseSetupFields(std::span(reinterpret_cast<const std::uint8_t*>(self->data()), self->size()))
           : std::nullopt;
  if (!fields) return Refuse(setupPath + " is not a whole setup program of Glimmer.");
  // ParseSetupFields removes trailing blanks, so a name field still holding its 12 build-time
  // blanks arrives here as an empty string.
  if (fields->Name.empty()) {
    return Refuse("This setup program installs no saver yet. In Glimmer, turn on \"Store Images in Saver\" "
                  "and \"Make Install Program\", then save a new screen saver: the setup program is made beside it.");
  }
  // The name is a file beside this program, never a path elsewhere.
  if (fields->Name.find('/') != std::string::npos || fields->Name == "." || fields->Name == "..") {
    return Refuse("The saver name \"" + fields->Name + "\" in " + setupPath + " is not a file name.");
  }
  const std::size_t slash = setupPath.rfind('/');
  // The slash is kept: "/opt/x/GMSETUP.EXE" with the name "NEW.SCR" gives "/opt/x/NEW.SCR".
  const std::string saverPath = (slash == std::string::npos ? std::string() : setupPath.substr(0, slash + 1)) + fields->Name;
  // KindOfSaver sets error only for Missing, the one case that puts it in the message.
  switch (KindOfSaver(saverPath, &error)) {
    case SaverKind::Missing:
      return Refuse("The screen saver " + saverPath + ", which this setup program installs, cannot be opened: " +
                    std::strerror(error) + ".");
    case SaverKind::Other:
      return Refuse(saverPath + " is not a screen saver made with Glimmer.");
    case SaverKind::Made:
      break;
  }
  const DesktopResult result = InstallSaver(paths, saverPath, std::nullopt);
  if (!result.Ok) return Refuse("The screen saver was not installed: " + result.Error + ".");
  return SetupOutcome{true, InstallReport(paths, result.Saver)};
}
