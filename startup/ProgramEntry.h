// The program's entry: start values, settings, then the passes.
#pragma once

// Gives the values that come from the platform their start value before
// the settings are read: the show command, the Windows directory, the
// program's own path and directory. The records were reset before
// (ResetProgramRecords), and the run mode is the caller's
// (RunModeFromCommandLine).
void GiveStartValues();

// Runs the application in passes while the run mode asks for another.
// Each pass parses the next entry (unless a single-entry test is pending),
// runs one SaverApplication until its main window is gone, and destroys
// it. Returns the program's exit status: 0, or 1 when a pass could not
// make its main window.
int RunPasses();

// The whole program: what main() calls.
int ProgramEntry(int argc, const char* const* argv);
