// Chooses and makes the display backend from the environment:
// GLIMMER_BACKEND ("headless", "sdl" or "wayland"; by default "wayland"
// for a layer surface, else "sdl" when DISPLAY or WAYLAND_DISPLAY is set,
// and an error when neither is, since a run with no display and no script
// shows nothing and never ends), GLIMMER_SCREEN ("WxH"), GLIMMER_SCRIPT
// (a file of timed input, see InputScript.h) and GLIMMER_SCALE (1 to 4,
// see UiScale.h; the headless backend uses 1 unless told). The screen
// framebuffer gets the screen's size.
#pragma once

#include "platform/backend/Backend.h"
#include "platform/backend/HostWindow.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct BackendOptions {
  // A saver run covers the whole display; other runs open a window.
  bool SaverRun = false;
  // Set: draw into the host's window instead. In this mode no backend but
  // SDL has a window to draw in, so it is the default whatever DISPLAY says.
  std::optional<HostWindow> Host;
  // Set: draw on a layer surface of a Wayland compositor, which only the
  // Wayland backend has (the default then).
  std::optional<HostLayer> Layer;
  // PlatformOptions::ScreenSizeKnown.
  std::function<void(int width, int height)> ScreenSizeKnown;
};

// Returns null and sets *error when a setting has a value it cannot use
// or the display cannot be opened.
std::unique_ptr<Backend> MakeBackendFromEnvironment(const BackendOptions& options,
                                                    std::string* error);

struct ScreenSize {
  int Width = 0;
  int Height = 0;
};
constexpr int MIN_SCREEN_SIDE = 16;
constexpr int MAX_SCREEN_SIDE = 16384;
// "640x480" (or "640X480"); nullopt for anything else or a side outside
// MIN_SCREEN_SIDE..MAX_SCREEN_SIDE.
std::optional<ScreenSize> ParseScreenSize(std::string_view text);
