#pragma once

// Reads, once per run, what the program's own file and CONTROL.INI say:
// the saver record (made saver or maker, the trailer's offset, the
// description and so the CONTROL.INI section), the image list, the shared
// password and the maker's options. TheStartupValues.ProgramPath must be set.
// A program file that cannot be read is a run-time error.
void LoadSettings();
