// A window that a screen-saver host (XScreenSaver, xsecurelock, the MATE
// and Xfce savers) gave the program to draw in. The show takes the
// window's size; a window smaller than 640x480 (a settings dialog's
// preview) gets the show of the X screen's size, scaled into it.
#pragma once

#include <cstdint>
#include <optional>

struct HostWindow {
  // The X window; unset: the root window of the X screen.
  std::optional<std::uint32_t> Id;
};
