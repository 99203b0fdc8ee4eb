// Sets the platform up from the environment: the clock (GLIMMER_CLOCK),
// the timer quantum (GLIMMER_TIMER_QUANTUM, ms), and the backend
// (GLIMMER_BACKEND, GLIMMER_SCREEN, GLIMMER_SCRIPT, GLIMMER_SCALE), and the
// UI scale (Scale.h) the backend chose. The platform's
// settings never come from the command line, whose arguments are the
// program's own.
#pragma once

#include "platform/backend/HostWindow.h"

#include <functional>
#include <optional>
#include <string>

struct PlatformOptions {
  // The program runs as the screen saver: a display backend covers the
  // whole display.
  bool SaverRun = false;
  // Set: a screen-saver host's window is the display (see HostWindow).
  std::optional<HostWindow> Host;
  // Set: a layer surface on a Wayland compositor is the display.
  std::optional<HostLayer> Layer;
  // Called in a saver run as soon as the screen's size is known, before
  // the display is set up further (SDL: before its window is made;
  // headless: at once), so the program can begin work that needs the size
  // meanwhile. SDL on X calls it twice: with the X server's answer before
  // SDL starts, then with SDL's (the same as a rule; the last one holds).
  // Not called in a host's window or on a layer surface.
  std::function<void(int width, int height)> ScreenSizeKnown;
};

// Returns false and sets *error when a setting has a value it cannot use
// or the display cannot be opened. At the program's end (ProgramEnd.h)
// every window still there is destroyed.
bool InitPlatform(const PlatformOptions& options, std::string* error);

// Forgets every window, class, queued message, timer, invalid area and
// input state, so a test starts from a fresh platform.
void ResetUser();
