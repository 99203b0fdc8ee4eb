// The size SDL will report for its first display on an X server, asked of
// the server directly: a round trip or two, against SDL's start of tens of
// milliseconds. A saver's first photo can then be decoded at the screen's
// size while SDL is still starting.
#pragma once

#include "platform/backend/BackendFactory.h"

#include <cstdint>
#include <optional>
#include <vector>

// One output of the screen's RandR resources, as far as choosing goes.
struct X11Output {
  std::uint64_t Id = 0;
  bool Connected = false;
  // The size of the CRTC showing it (turned as the CRTC is); unset when it
  // is not shown.
  std::optional<ScreenSize> Shown;
};

// The display SDL counts first: the primary output when it is connected
// and shown, else the first output that is; with none, the whole screen.
ScreenSize ChooseFirstDisplaySize(const std::vector<X11Output>& outputs, std::uint64_t primary,
                                  ScreenSize screen);

// True when SDL's video will be its X11 driver: DISPLAY is set, and
// SDL_VIDEODRIVER asks for x11 or (with no WAYLAND_DISPLAY) for nothing.
bool SdlWillUseX11();

// Asks the X server of DISPLAY on a connection of its own, closed again.
// Unset when the server cannot be reached or a request of the query fails
// (the outputs changed meanwhile). Called before SDL starts: the query
// puts its own X error handler in place for its time.
std::optional<ScreenSize> QueryX11FirstDisplaySize();
