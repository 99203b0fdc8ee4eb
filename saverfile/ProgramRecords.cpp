/*
 * Defines three global records and resets them by assigning value-initialized objects.
 */
#include "saverfile/ProgramRecords.h"

ImageList TheImageList;
ShowSettings TheShowSettings;
StartupValues TheStartupValues;

void ResetSaverFileRecords() {
  TheImageList = ImageList{};
  TheShowSettings = ShowSettings{};
  TheStartupValues = StartupValues{};
}
