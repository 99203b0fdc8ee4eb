// The SDL2 backend, made without its maker's callers seeing SDL: one
// window that is the emulated screen.
#pragma once

#include "platform/backend/Backend.h"
#include "platform/backend/BackendFactory.h"
#include "platform/backend/InputScript.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

struct SdlBackendOptions {
  // Full screen at the display's size with the pointer hidden, and the
  // system's own screen saver kept off; otherwise a window "Glimmer".
  bool SaverRun = false;
  // The emulated screen's size. Unset: the display's size in a saver run,
  // 1024x768 otherwise. A size other than the display's in a saver run
  // is scaled to fill it.
  std::optional<ScreenSize> Size;
  // GLIMMER_SCALE. Unset: chosen from the X resource Xft.dpi and the
  // display's height (UiScale.h). A window's screen (Size, or 1024x768)
  // is this many times as large; a saver run's is not.
  std::optional<int> Scale;
  InputScript Script;
  // Set: draw into the host's window (SaverRun is then set too). The
  // host ends the program: SDL's input is not the program's, the pointer
  // is left alone, and the desktop's saver is not held off.
  std::optional<HostWindow> Host;
  // Called once the host's window has been found, before SDL takes it
  // (tests: a window that goes away in between).
  std::function<void()> HostWindowFound;
  // Called in a saver run with the screen's size as soon as it is known,
  // before the window is made (PlatformOptions::ScreenSizeKnown): on X
  // first with the X server's own answer, before SDL starts.
  std::function<void(int width, int height)> ScreenSizeKnown;
};

// Opens the window and sizes the backend's screen to the emulated screen.
// Returns null and sets *error (one line) when SDL cannot open a display,
// or cannot take the host's window: "window ID is not a window of the X
// display" when it is not there, also when it goes away as it is taken.
std::unique_ptr<Backend> MakeSdlBackend(SdlBackendOptions options, std::string* error);
