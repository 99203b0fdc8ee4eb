/*
 * Turns a saver host's command line and two environment values into one HostArguments. A single
 * pass gathers the flags in locals; only then does a fixed order pick the result: layer, window
 * number, root. A bad value ends the pass at once, even when a layer was asked for.
 */
#include "startup/HostArguments.h"

#include <charconv>

namespace {

// "-name" or "--name".
bool IsFlag(std::string_view arg, std::string_view name) {
  // Two dashes are tested first: taking one off "--root" would leave "-root", which matches no
  // name.
  if (arg.size() > 1 && arg[0] == '-' && arg[1] == '-') arg.remove_prefix(2);
  else if (!arg.empty() && arg[0] == '-') arg.remove_prefix(1);
  else return false;
  return arg == name;
}

}  // namespace

std::optional<std::uint32_t> ParseWindowNumber(std::string_view text) {
  int base = 10;
  // "0x1F" becomes "1F" in base 16, so 31; a bare "0x" stays decimal and fails at the x.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    text.remove_prefix(2);
    base = 16;
  }
  // from_chars takes no sign, prefix or space, which is what a window id lacks.
  if (text.empty() || text.front() == '-' || text.front() == '+') return std::nullopt;
  std::uint32_t value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value, base);
  // Stopping short of end means trailing characters, as in "12ab".
  if (ec != std::errc() || ptr != end || value == 0) return std::nullopt;
  return value;
}

bool ParseHostArguments(int argc, const char* const* argv, const char* screensaverWindow,
                        HostArguments* out, std::string* error, const char* waylandSocket) {
  *out = HostArguments{};
  bool root = false;
  std::optional<std::uint32_t> window;
  bool layer = waylandSocket != nullptr && *waylandSocket != 0;
  std::string output;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i] == nullptr ? std::string_view() : argv[i];
    if (IsFlag(arg, "root")) {
      root = true;
    } else if (IsFlag(arg, "layer")) {
      layer = true;
    } else if (IsFlag(arg, "output")) {
      if (i + 1 >= argc || argv[i + 1] == nullptr || *argv[i + 1] == 0) {
        *error = std::string(arg) + " needs the name of the output to show on";
        return false;
      }
      // The value is consumed whatever it looks like: "--output --root" names an output "--root"
      // and sets no root flag.
      output = argv[++i];
    } else if (IsFlag(arg, "window-id")) {
      if (i + 1 >= argc || argv[i + 1] == nullptr) {
        *error = std::string(arg) + " needs the number of the window to draw in";
        return false;
      }
      const std::string_view value = argv[++i];
      window = ParseWindowNumber(value);
      if (!window) {
        *error = std::string(arg) + " " + std::string(value) + ": not a window number (hex with 0x, or decimal)";
        return false;
      }
    }
  }
  if (layer) {
    out->HostMode = true;
    out->Layer = true;
    out->Output = output;
    return true;
  }
  if (window) {
    out->HostMode = true;
    out->Window = window;
    return true;
  }
  // Without a host flag the call still succeeds, with out at its defaults; unknown arguments were
  // passed over.
  if (!root) return true;
  out->HostMode = true;
  // An empty variable counts as unset, leaving Window without a value.
  if (screensaverWindow != nullptr && *screensaverWindow != 0) {
    out->Window = ParseWindowNumber(screensaverWindow);
    if (!out->Window) {
      *error = std::string("XSCREENSAVER_WINDOW=") + screensaverWindow +
               ": not a window number (hex with 0x, or decimal)";
      return false;
    }
  }
  return true;
}
