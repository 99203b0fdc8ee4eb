// The one way the program ends. Whatever ends it (the last window closed,
// a script's "stop", a run-time error report), the layers take down what
// they hold in a fixed order before the process exits: first the windows
// (the application's own window objects, then any window still there),
// then the devices (open MCI devices, whose files and windows those are),
// then the temporary files (which an open device may still be reading).
// Each layer adds its step when it first holds something to take down.
#pragma once

#include <functional>

enum class EndStage { Windows, Devices, Files };

// Adds a step to a stage. Within a stage the step added last runs first:
// a layer adds its steps after the layers it is built on, and goes before
// them.
void AtProgramEnd(EndStage stage, std::function<void()> step);

// Runs the steps added so far, stage by stage, each one once. A step that
// itself ends the program (a run-time error while a device closes) goes
// on with the steps after it, then exits.
void RunProgramEnd();

// RunProgramEnd, then the process exits with status (static objects are
// destroyed as after the end of main).
[[noreturn]] void EndProgram(int status);

// Forgets every step without running it (tests).
void ResetProgramEnd();
