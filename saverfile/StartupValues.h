// The program-wide values set once at start-up and read by every
// subsystem: the run mode, the program's own file and what its saver
// record says, the saver's CONTROL.INI section and the maker's options.
#pragma once

#include <cstdint>
#include <string>

// 0 run as saver, 1 configure, 2 test one entry, 3 test the whole list.
constexpr std::int16_t RUN_SAVER = 0;
constexpr std::int16_t RUN_CONFIGURE = 1;
constexpr std::int16_t RUN_TEST_ENTRY = 2;
constexpr std::int16_t RUN_TEST_LIST = 3;

struct StartupValues {
  std::int16_t RunMode = RUN_CONFIGURE;
  std::string ProgramPath;  // the program's own file
  std::string ProgramDir;   // ProgramPath up to and including its last '/'
  std::string WindowsDir;   // always ends in '/'
  bool IsMadeSaver = false;
  std::int32_t TrailerOffset = 0;
  std::string OwnDescription;  // at most 30 characters
  std::string SaverSection;    // "Screen Saver." + OwnDescription
  bool MakeSetup = false;
  bool StoreBitmaps = false;
  bool SingleEntryTest = false;
  // A saver run in a window that a Linux screen-saver host gave it
  // (--root, --window-id): the host ends it and its locker asks for any
  // password, so input does not end it, no prompt is shown, and a saver
  // already running does not keep it from showing.
  bool HostMode = false;

  // Where the program's own ELF image puts the saver record (the module
  // description entry and the stamp) and how long the image is; read from
  // the file's ELF headers by LoadSettings.
  std::int64_t DescriptionOffset = 0;
  std::int64_t StampOffset = 0;
  std::int64_t ProgramImageSize = 0;
};

extern StartupValues TheStartupValues;
