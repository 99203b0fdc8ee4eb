// The arguments with which a Linux screen-saver host runs its savers.
// XScreenSaver runs "glimmer --root" with $XSCREENSAVER_WINDOW naming the
// window to draw in, and its settings dialog appends "--window-id ID" for
// the preview; xsecurelock and the MATE and Xfce savers pass "-root" and
// the variable too. On Wayland, "--layer" draws on a layer surface of the
// program's own ("--output NAME" chooses the output), which is also what
// a host that hands over its connection in $WAYLAND_SOCKET gets
// (swaylock-plugin). Flags come with one dash or two. The run mode still
// comes from the first argument alone: these are all saver runs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct HostArguments {
  // The program draws into a host's window: the host ends it.
  bool HostMode = false;
  // The window; unset with --root and no $XSCREENSAVER_WINDOW: the root
  // window of the X screen.
  std::optional<std::uint32_t> Window;
  // On a Wayland layer surface instead of an X window, on the output of
  // this name (empty: the host's or the first).
  bool Layer = false;
  std::string Output;
};

// A window number as C reads it: hex after "0x" or "0X", else decimal;
// nullopt for anything else, 0, or more than 32 bits.
std::optional<std::uint32_t> ParseWindowNumber(std::string_view text);

// Looks through every argument for --root, -root, --window-id ID,
// -window-id ID, --layer and --output NAME; a layer surface wins over an
// X window, and --window-id over --root. screensaverWindow is the value
// of $XSCREENSAVER_WINDOW (null when unset), read with --root only;
// waylandSocket that of $WAYLAND_SOCKET, which asks for a layer surface
// whatever the arguments say. Returns false with *error set (one line)
// for a window number that is missing or not a number, or an --output
// without a name.
bool ParseHostArguments(int argc, const char* const* argv, const char* screensaverWindow,
                        HostArguments* out, std::string* error, const char* waylandSocket = nullptr);
