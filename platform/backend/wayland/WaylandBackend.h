// The Wayland backend, made without its maker's callers seeing Wayland:
// one background layer surface (wlr-layer-shell) covering an output, as a
// screen locker's plugin (swaylock-plugin) or a live wallpaper draws.
#pragma once

#include "platform/backend/Backend.h"
#include "platform/backend/InputScript.h"

#include <memory>
#include <string>

struct WaylandBackendOptions {
  // The output to cover, by its name ("HEADLESS-1", "DP-1"); empty: the
  // first the compositor announces.
  std::string Output;
  InputScript Script;
};

// Connects through WAYLAND_SOCKET when a host handed its connection over,
// else to WAYLAND_DISPLAY, and sizes the backend's screen to the layer
// surface. Returns null and sets *error when there is no compositor, it
// has no layer shell, or no output of that name.
std::unique_ptr<Backend> MakeWaylandBackend(WaylandBackendOptions options, std::string* error);
