#include "startup/LoadSettings.h"

#include "platform/kernel/Profile.h"
#include "platform/kernel/RunTimeError.h"
#include "saver/SaverState.h"
#include "saverfile/ImageKeys.h"
#include "saverfile/ImageList.h"
#include "saverfile/ImageTrailer.h"
#include "saverfile/SaverLayout.h"
#include "saverfile/StartupValues.h"

#include <cerrno>

namespace {

constexpr char CONTROL_INI[] = "CONTROL.INI";

void LoadPassword() {
  char buffer[41] = {};
  GetPrivateProfileString("ScreenSaver", "Password", "", buffer, sizeof buffer, CONTROL_INI);
  TheSaverState.StoredPassword = buffer;
  TheSaverState.PasswordSet = !TheSaverState.StoredPassword.empty();
  TheSaverState.SaverPassword = TheSaverState.StoredPassword;
}

bool ReadFlag(const char* key, int defaultValue) {
  return static_cast<int>(GetPrivateProfileInt(Startup.SaverSection.c_str(), key, defaultValue,
                                               CONTROL_INI)) != 0;
}

}  // namespace

void LoadSettings() {
  const std::optional<ProgramLayout> layout = ReadProgramLayout(Startup.ProgramPath);
  if (!layout) {
    const int error = errno != 0 ? errno : ERROR_DISK_READ;
    RunTimeError(error, "reading the saver record of " + Startup.ProgramPath);
  }
  Startup.DescriptionOffset = layout->DescriptionOffset;
  Startup.StampOffset = layout->StampOffset;
  Startup.ProgramImageSize = layout->ImageSize;

  const SaverStamp stamp = ReadSaverStamp(Startup.ProgramPath, Startup.StampOffset);
  Startup.IsMadeSaver = stamp.IsMadeSaver();
  Startup.TrailerOffset = stamp.TrailerOffset();
  if (Startup.IsMadeSaver) ReadImageTrailer();

  LoadPassword();

  Startup.OwnDescription = ReadOwnDescription(Startup.ProgramPath, Startup.DescriptionOffset);
  Startup.SaverSection = "Screen Saver." + Startup.OwnDescription;

  // The maker run as a saver shows its built-in picture, not its list.
  if (Startup.IsMadeSaver || Startup.RunMode == RUN_CONFIGURE) LoadImageKeys();

  if (GetPrivateProfileInt(Startup.SaverSection.c_str(), "PWProtected", 0, CONTROL_INI) == 0) {
    TheSaverState.SaverPassword.clear();
  }

  if (!Startup.IsMadeSaver) {
    Startup.MakeSetup = ReadFlag("MakeSetup", 0);
    Startup.StoreBitmaps = ReadFlag("StoreBitmaps", 1);
  } else {
    Startup.MakeSetup = false;
    Startup.StoreBitmaps = false;
  }
}
