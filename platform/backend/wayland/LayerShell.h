// The client side of wlr-layer-shell (zwlr_layer_shell_v1 and
// zwlr_layer_surface_v1), the protocol through which sway, Hyprland,
// river, niri and KWin place a surface on a layer of an output: a
// wallpaper, a panel, or the surface a screen locker's plugin draws its
// show on. libwayland ships no glue for it, so the interface tables and
// the requests are written here, as wayland-scanner would make them.
#pragma once

// Only libwayland's table types: a compositor's side (a test's) can
// include this beside the server's headers.
#include <wayland-util.h>

#include <cstdint>

struct wl_output;
struct wl_surface;

extern const wl_interface LAYER_SHELL_INTERFACE;    // "zwlr_layer_shell_v1"
extern const wl_interface LAYER_SURFACE_INTERFACE;  // "zwlr_layer_surface_v1"

// The newest version whose messages LAYER_SHELL_INTERFACE describes.
constexpr std::uint32_t LAYER_SHELL_VERSION = 4;

struct zwlr_layer_shell_v1;
struct zwlr_layer_surface_v1;

// The stacking layers of an output, bottom to top.
enum class Layer : std::uint32_t { Background = 0, Bottom = 1, Top = 2, Overlay = 3 };

// The edges a layer surface is anchored to (a set of bits).
constexpr std::uint32_t ANCHOR_TOP = 1;
constexpr std::uint32_t ANCHOR_BOTTOM = 2;
constexpr std::uint32_t ANCHOR_LEFT = 4;
constexpr std::uint32_t ANCHOR_RIGHT = 8;

// Whether the surface takes the keyboard.
enum class KeyboardInteractivity : std::uint32_t { None = 0, Exclusive = 1, OnDemand = 2 };

struct LayerSurfaceListener {
  // The size the compositor gives the surface (0: the client chooses);
  // the client acks the serial before the commit that follows it.
  void (*Configure)(void* data, zwlr_layer_surface_v1* surface, std::uint32_t serial, std::uint32_t width,
                    std::uint32_t height);
  // The surface will not be shown again (its output went, or the
  // compositor dropped it): the client destroys it.
  void (*Closed)(void* data, zwlr_layer_surface_v1* surface);
};

// output may be null: the compositor chooses. The nameSpace says what
// the surface is for ("wallpaper", "lockscreen", ...).
zwlr_layer_surface_v1* LayerShellGetLayerSurface(zwlr_layer_shell_v1* shell, wl_surface* surface, wl_output* output,
                                                 Layer layer, const char* nameSpace);
// Version 3 and later; older shells are only let go of.
void LayerShellDestroy(zwlr_layer_shell_v1* shell);

int LayerSurfaceAddListener(zwlr_layer_surface_v1* surface, const LayerSurfaceListener* listener, void* data);
void LayerSurfaceSetSize(zwlr_layer_surface_v1* surface, std::uint32_t width, std::uint32_t height);
void LayerSurfaceSetAnchor(zwlr_layer_surface_v1* surface, std::uint32_t anchor);
// -1: the surface is not moved for other surfaces' exclusive zones, and
// reserves none of its own.
void LayerSurfaceSetExclusiveZone(zwlr_layer_surface_v1* surface, std::int32_t zone);
void LayerSurfaceSetKeyboardInteractivity(zwlr_layer_surface_v1* surface, KeyboardInteractivity mode);
void LayerSurfaceAckConfigure(zwlr_layer_surface_v1* surface, std::uint32_t serial);
void LayerSurfaceDestroy(zwlr_layer_surface_v1* surface);
