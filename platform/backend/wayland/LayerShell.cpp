// The wlr-layer-shell messages in libwayland's tables. A message's
// signature is its arguments' types in order (u uint, i int, s string,
// o object, n new id, ? before a type that may be null), after the
// version that brought it; its types array names the interface of each
// object and new-id argument (null for the others). The requests' and
// events' order is their opcode.
#include "platform/backend/wayland/LayerShell.h"

#include <wayland-client.h>

namespace {

// Requests of zwlr_layer_shell_v1.
constexpr std::uint32_t GET_LAYER_SURFACE = 0;
constexpr std::uint32_t SHELL_DESTROY = 1;

// Requests of zwlr_layer_surface_v1.
constexpr std::uint32_t SET_SIZE = 0;
constexpr std::uint32_t SET_ANCHOR = 1;
constexpr std::uint32_t SET_EXCLUSIVE_ZONE = 2;
constexpr std::uint32_t SET_KEYBOARD_INTERACTIVITY = 4;
constexpr std::uint32_t ACK_CONFIGURE = 6;
constexpr std::uint32_t SURFACE_DESTROY = 7;

// get_layer_surface(new_id surface, object wl_surface, object? wl_output,
// uint layer, string namespace).
const wl_interface* GET_LAYER_SURFACE_TYPES[] = {&LAYER_SURFACE_INTERFACE, &wl_surface_interface, &wl_output_interface,
                                                 nullptr, nullptr};
// Room for the longest message without objects (set_margin's four ints).
const wl_interface* NO_TYPES[] = {nullptr, nullptr, nullptr, nullptr};
// get_popup(object xdg_popup): never sent, so its interface is not named.
const wl_interface* POPUP_TYPES[] = {nullptr};

const wl_message SHELL_REQUESTS[] = {
    {"get_layer_surface", "no?ous", GET_LAYER_SURFACE_TYPES},
    {"destroy", "3", NO_TYPES},
};

const wl_message SURFACE_REQUESTS[] = {
    {"set_size", "uu", NO_TYPES},
    {"set_anchor", "u", NO_TYPES},
    {"set_exclusive_zone", "i", NO_TYPES},
    {"set_margin", "iiii", NO_TYPES},
    {"set_keyboard_interactivity", "u", NO_TYPES},
    {"get_popup", "o", POPUP_TYPES},
    {"ack_configure", "u", NO_TYPES},
    {"destroy", "", NO_TYPES},
    {"set_layer", "2u", NO_TYPES},
};

const wl_message SURFACE_EVENTS[] = {
    {"configure", "uuu", NO_TYPES},
    {"closed", "", NO_TYPES},
};

wl_proxy* Proxy(void* object) { return static_cast<wl_proxy*>(object); }

std::uint32_t VersionOf(void* object) { return wl_proxy_get_version(Proxy(object)); }

}  // namespace

const wl_interface LAYER_SHELL_INTERFACE = {
    "zwlr_layer_shell_v1", LAYER_SHELL_VERSION, 2, SHELL_REQUESTS, 0, nullptr,
};

const wl_interface LAYER_SURFACE_INTERFACE = {
    "zwlr_layer_surface_v1", LAYER_SHELL_VERSION, 9, SURFACE_REQUESTS, 2, SURFACE_EVENTS,
};

zwlr_layer_surface_v1* LayerShellGetLayerSurface(zwlr_layer_shell_v1* shell, wl_surface* surface, wl_output* output,
                                                 Layer layer, const char* nameSpace) {
  wl_proxy* made = wl_proxy_marshal_flags(Proxy(shell), GET_LAYER_SURFACE, &LAYER_SURFACE_INTERFACE, VersionOf(shell),
                                          0, nullptr, surface, output, static_cast<std::uint32_t>(layer), nameSpace);
  return reinterpret_cast<zwlr_layer_surface_v1*>(made);
}

void LayerShellDestroy(zwlr_layer_shell_v1* shell) {
  if (VersionOf(shell) >= 3) {
    wl_proxy_marshal_flags(Proxy(shell), SHELL_DESTROY, nullptr, VersionOf(shell), WL_MARSHAL_FLAG_DESTROY);
  } else {
    wl_proxy_destroy(Proxy(shell));
  }
}

int LayerSurfaceAddListener(zwlr_layer_surface_v1* surface, const LayerSurfaceListener* listener, void* data) {
  // libwayland calls the listener's members in event order, as plain
  // function pointers: the struct is the array it expects.
  return wl_proxy_add_listener(Proxy(surface),
                               reinterpret_cast<void (**)(void)>(const_cast<LayerSurfaceListener*>(listener)), data);
}

void LayerSurfaceSetSize(zwlr_layer_surface_v1* surface, std::uint32_t width, std::uint32_t height) {
  wl_proxy_marshal_flags(Proxy(surface), SET_SIZE, nullptr, VersionOf(surface), 0, width, height);
}

void LayerSurfaceSetAnchor(zwlr_layer_surface_v1* surface, std::uint32_t anchor) {
  wl_proxy_marshal_flags(Proxy(surface), SET_ANCHOR, nullptr, VersionOf(surface), 0, anchor);
}

void LayerSurfaceSetExclusiveZone(zwlr_layer_surface_v1* surface, std::int32_t zone) {
  wl_proxy_marshal_flags(Proxy(surface), SET_EXCLUSIVE_ZONE, nullptr, VersionOf(surface), 0, zone);
}

void LayerSurfaceSetKeyboardInteractivity(zwlr_layer_surface_v1* surface, KeyboardInteractivity mode) {
  wl_proxy_marshal_flags(Proxy(surface), SET_KEYBOARD_INTERACTIVITY, nullptr, VersionOf(surface), 0,
                         static_cast<std::uint32_t>(mode));
}

void LayerSurfaceAckConfigure(zwlr_layer_surface_v1* surface, std::uint32_t serial) {
  wl_proxy_marshal_flags(Proxy(surface), ACK_CONFIGURE, nullptr, VersionOf(surface), 0, serial);
}

void LayerSurfaceDestroy(zwlr_layer_surface_v1* surface) {
  wl_proxy_marshal_flags(Proxy(surface), SURFACE_DESTROY, nullptr, VersionOf(surface), WL_MARSHAL_FLAG_DESTROY);
}
