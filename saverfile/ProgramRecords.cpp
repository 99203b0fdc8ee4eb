#include "saverfile/ProgramRecords.h"

ImageList TheImageList;
ShowSettings TheShowSettings;
StartupValues TheStartupValues;
PasswordState ThePasswordState;

void ResetSaverFileRecords() {
  TheImageList = ImageList{};
  TheShowSettings = ShowSettings{};
  TheStartupValues = StartupValues{};
  ThePasswordState = PasswordState{};
}
