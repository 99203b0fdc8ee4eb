// The program-wide values set once at start-up and read by every
// subsystem: the program's own file and what its saver record says, the
// saver's CONTROL.INI section and the maker's options. The pass the
// program runs is session/Session.h's.
#pragma once

#include <cstdint>
#include <string>

struct StartupValues {
  std::string ProgramPath;  // the program's own file
  std::string ProgramDir;   // ProgramPath up to and including its last '/'
  std::string WindowsDir;   // always ends in '/'
  bool IsMadeSaver = false;
  std::int32_t TrailerOffset = 0;
  std::string OwnDescription;  // at most 30 characters
  std::string SaverSection;    // "Screen Saver." + OwnDescription
  bool MakeSetup = false;
  bool StoreBitmaps = false;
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
