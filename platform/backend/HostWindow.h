// Where a screen-saver host has the program draw. On X: a window that
// the host (XScreenSaver, xsecurelock, the MATE and Xfce savers) gave
// the program. The show takes the window's size; a window smaller than
// 640x480 (a settings dialog's preview) gets the show of the X screen's
// size, scaled into it. On Wayland: a layer surface of the program's own
// on one output, for a locker's plugin host (swaylock-plugin) or as the
// wallpaper; the show takes the output's size.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct HostWindow {
  // The X window; unset: the root window of the X screen.
  std::optional<std::uint32_t> Id;
};

struct HostLayer {
  // The output's name; empty: the one SWAYLOCK_PLUGIN_OUTPUT_NAME names,
  // else the compositor's first.
  std::string Output;
};
