/*
 * Picks the display backend from the environment and the caller's options, and builds it. The name
 * is settled first, then the screen size, the scale and the input script are read; the first
 * setting that is wrong ends the call with a null backend, before any backend has been made. What
 * was read is then handed to the one backend chosen, each of which treats a size or scale that was
 * not given in its own way.
 */
#include "platform/backend/BackendFactory.h"

#include "platform/backend/HeadlessBackend.h"
#include "platform/backend/UiScale.h"
#include "platform/backend/sdl/SdlBackend.h"
#include "platform/backend/wayland/WaylandBackend.h"

#include <charconv>
#include <cstdlib>

namespace {

constexpr ScreenSize HEADLESS_SCREEN{640, 480};

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

// The whole text must be one number in range. The first character is checked because from_chars
// takes a minus sign, and ptr against end because it stops without an error at trailing
// characters. A number too large for an int comes back as an error in ec.
bool ParseSide(std::string_view text, int* side) {
  if (text.empty() || text.front() < '0' || text.front() > '9') return false;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, *side);
  return ec == std::errc() && ptr == end && *side >= MIN_SCREEN_SIDE && *side <= MAX_SCREEN_SIDE;
}

}  // namespace

// Splits at the first x only, so 640x480x2 leaves 480x2 for the height, which ParseSide refuses; a
// missing side is refused as empty.
std::optional<ScreenSize> ParseScreenSize(std::string_view text) {
  const std::size_t x = text.find_first_of("xX");
  if (x == std::string_view::npos) return std::nullopt;
  ScreenSize size;
  if (!ParseSide(text.substr(0, x), &size.Width) || !ParseSide(text.substr(x + 1), &size.Height)) {
    return std::nullopt;
  }
  return size;
}

std::unique_ptr<Backend> MakeBackendFromEnvironment(const BackendOptions& options,
                                                    std::string* error) {
  std::string ignored;
  // From here on error can be written through and passed along without a check.
  if (error == nullptr) error = &ignored;

  // An explicit name wins over the options, a host over a layer, and both over the display
  // variables. A variable set to nothing counts as unset.
  std::string name = Environment("GLIMMER_BACKEND");
  if (name.empty() && options.Host) name = "sdl";
  if (name.empty() && options.Layer) name = "wayland";
  if (name.empty() && (!Environment("DISPLAY").empty() || !Environment("WAYLAND_DISPLAY").empty())) name = "sdl";
  if (!name.empty() && name != "sdl" && name != "headless" && name != "wayland") {
    *error = "GLIMMER_BACKEND must be \"sdl\", \"headless\" or \"wayland\", not \"" + name + "\"";
    return nullptr;
  }
  // The Wayland branch below reads options.Layer without checking it again, and relies on this.
  if (name == "wayland" && !options.Layer) {
    *error = "GLIMMER_BACKEND=wayland draws only a host's layer surface: run the saver with --layer";
    return nullptr;
  }

  std::optional<ScreenSize> size;
  const std::string sizeText = Environment("GLIMMER_SCREEN");
  if (!sizeText.empty()) {
    size = ParseScreenSize(sizeText);
    if (!size) {
      *error = "GLIMMER_SCREEN must be WIDTHxHEIGHT with each side from " +
               std::to_string(MIN_SCREEN_SIDE) + " to " + std::to_string(MAX_SCREEN_SIDE) +
               " (e.g. 640x480), not \"" + sizeText + "\"";
      return nullptr;
    }
  }

  // Kept optional so that the SDL backend can tell no scale from a scale of 1; the other backends
  // fall back to 1.
  std::optional<int> scale;
  const std::string scaleText = Environment("GLIMMER_SCALE");
  if (!scaleText.empty()) {
    scale = ParseUiScale(scaleText);
    if (!scale) {
      *error = "GLIMMER_SCALE must be a whole number from " + std::to_string(MIN_UI_SCALE) + " to " +
               std::to_string(MAX_UI_SCALE) + ", not \"" + scaleText + "\"";
      return nullptr;
    }
  }

  InputScript script;
  const std::string scriptPath = Environment("GLIMMER_SCRIPT");
  if (!scriptPath.empty()) {
    std::optional<InputScript> loaded = InputScript::Load(scriptPath, error);
    if (!loaded) return nullptr;
    script = std::move(*loaded);
  }

  // Without a display and without being asked for the headless backend,
  // a run would show nothing and wait for input that never comes.
  if (name.empty()) {
    *error = "there is no display to show on: set DISPLAY (or WAYLAND_DISPLAY) to one, "
             "or GLIMMER_BACKEND=headless to run without one";
    return nullptr;
  }

  if (name == "wayland") {
    // The layer surface takes the output's size.
    if (size) {
      *error = "GLIMMER_SCREEN does not apply on Wayland, where the show takes its output's size";
      return nullptr;
    }
    WaylandBackendOptions wayland;
    // The environment's output name goes before the one in the options.
    wayland.Output = Environment("SWAYLOCK_PLUGIN_OUTPUT_NAME");
    if (wayland.Output.empty()) wayland.Output = options.Layer->Output;
    wayland.Script = std::move(script);
    // A layer surface shows a show; only the prompt over it is scaled, as asked.
    std::unique_ptr<Backend> layer = MakeWaylandBackend(std::move(wayland), error);
    if (layer) layer->SetUiScale(scale.value_or(1));
    return layer;
  }
  if (name == "sdl") {
    SdlBackendOptions sdl;
    sdl.SaverRun = options.SaverRun;
    sdl.Host = options.Host;
    sdl.Size = size;
    sdl.Scale = scale;
    sdl.Script = std::move(script);
    if (!options.Host) sdl.ScreenSizeKnown = options.ScreenSizeKnown;
    return MakeSdlBackend(std::move(sdl), error);
  }
  // Without a display there is no dpi to go by: only the scale asked for.
  const int uiScale = scale.value_or(1);
  ScreenSize screen = size.value_or(HEADLESS_SCREEN);
  // Only a run that is neither a saver run nor a host's is enlarged: at scale 2 the default
  // 640x480 becomes 1280x960, while a saver run stays at 640x480.
  if (!options.SaverRun && !options.Host) screen = ScreenSize{screen.Width * uiScale, screen.Height * uiScale};
  std::unique_ptr<Backend> headless = MakeHeadlessBackend(std::move(script));
  headless->Screen().Resize(screen.Width, screen.Height);
  headless->SetUiScale(uiScale);
  // Reported after the resize, so that the size told is the one the framebuffer has.
  if (options.SaverRun && !options.Host && options.ScreenSizeKnown) options.ScreenSizeKnown(screen.Width, screen.Height);
  return headless;
}
