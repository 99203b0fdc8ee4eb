#include "startup/LoadSettings.h"

#include "platform/kernel/Profile.h"
#include "platform/kernel/RunTimeError.h"
#include "saver/SaverState.h"
#include "saverfile/ImageKeys.h"
#include "saverfile/ImageList.h"
#include "saverfile/ImageTrailer.h"
#include "saverfile/Password.h"
#include "saverfile/SaverLayout.h"
#include "saverfile/StartupValues.h"
#include "session/PasswordState.h"
#include "session/Session.h"

#include <cerrno>
#include <cstdio>
#include <optional>
#include <string>

namespace {

constexpr char CONTROL_INI[] = "CONTROL.INI";

// A value that no typed password can match (a cut or foreign hash,
// garbage, a longer text) would lock the user out: it counts as no
// password, as an empty one does, and the user is told once.
void LoadPassword() {
  char buffer[256] = {};
  GetPrivateProfileString("ScreenSaver", "Password", "", buffer, sizeof buffer, CONTROL_INI);
  const std::optional<std::string> stored = StoredPasswordFromProfile(buffer);
  if (!stored) {
    std::fprintf(stderr,
                 "glimmer: the screen-saver password stored in %s ([ScreenSaver] Password=) is not one Glimmer "
                 "can check; it is ignored, as if no password were set (an empty password ends the saver)\n",
                 ProfilePath(CONTROL_INI).c_str());
  }
  ThePasswordState.StoredPassword = stored.value_or("");
  ThePasswordState.PasswordSet = !ThePasswordState.StoredPassword.empty();
  ThePasswordState.SaverPassword = ThePasswordState.StoredPassword;
}

bool ReadFlag(const char* key, int defaultValue) {
  return static_cast<int>(GetPrivateProfileInt(TheStartupValues.SaverSection.c_str(), key, defaultValue,
                                               CONTROL_INI)) != 0;
}

}  // namespace

void LoadSettings() {
  const std::optional<ProgramLayout> layout = ReadProgramLayout(TheStartupValues.ProgramPath);
  if (!layout) {
    const int error = errno != 0 ? errno : ERROR_DISK_READ;
    RunTimeError(error, "reading the saver record of " + TheStartupValues.ProgramPath);
  }
  TheStartupValues.DescriptionOffset = layout->DescriptionOffset;
  TheStartupValues.StampOffset = layout->StampOffset;
  TheStartupValues.ProgramImageSize = layout->ImageSize;

  const SaverStamp stamp = ReadSaverStamp(TheStartupValues.ProgramPath, TheStartupValues.StampOffset);
  TheStartupValues.IsMadeSaver = stamp.IsMadeSaver();
  TheStartupValues.TrailerOffset = stamp.TrailerOffset();
  if (TheStartupValues.IsMadeSaver) ReadImageTrailer();

  LoadPassword();

  TheStartupValues.OwnDescription = ReadOwnDescription(TheStartupValues.ProgramPath, TheStartupValues.DescriptionOffset);
  TheStartupValues.SaverSection = "Screen Saver." + TheStartupValues.OwnDescription;

  // The maker run as a saver shows its built-in picture, not its list.
  if (TheStartupValues.IsMadeSaver || TheSession.RunMode == RUN_CONFIGURE) LoadImageKeys();

  // A host's locker asks for the password of a host's saver.
  if (TheStartupValues.HostMode ||
      GetPrivateProfileInt(TheStartupValues.SaverSection.c_str(), "PWProtected", 0, CONTROL_INI) == 0) {
    ThePasswordState.SaverPassword.clear();
  }

  if (!TheStartupValues.IsMadeSaver) {
    TheStartupValues.MakeSetup = ReadFlag("MakeSetup", 0);
    TheStartupValues.StoreBitmaps = ReadFlag("StoreBitmaps", 1);
  } else {
    TheStartupValues.MakeSetup = false;
    TheStartupValues.StoreBitmaps = false;
  }
}
