/*
 * Finds the size of the first display by asking the X server directly, over a connection of its
 * own that is closed again before returning. The RandR outputs are read into plain records, from
 * which ChooseFirstDisplaySize picks without touching X. SdlWillUseX11 judges from the environment
 * alone, and the query does not consult it, so that check is the caller's.
 */
#include "platform/backend/sdl/X11DesktopSize.h"

#include <cstdlib>
#include <cstring>

// Xlib's headers define words such as None and Bool as macros: they come last.
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

namespace {

// An output or CRTC that goes away between two requests is an X error,
// which Xlib's default handler answers by ending the program: the query
// notes it instead and gives no answer.
bool errorSeen = false;
int NoteError(Display*, XErrorEvent*) {
  errorSeen = true;
  return 0;
}

bool Set(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != 0;
}

std::vector<X11Output> ReadOutputs(Display* display, Window root) {
  std::vector<X11Output> outputs;
  // The "Current" request returns what the server already knows instead of polling the hardware
  // for changes, which can be slow.
  XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display, root);
  if (resources == nullptr) return outputs;
  for (int i = 0; i < resources->noutput; ++i) {
    XRROutputInfo* info = XRRGetOutputInfo(display, resources, resources->outputs[i]);
    if (info == nullptr) continue;
    X11Output output;
    output.Id = resources->outputs[i];
    output.Connected = info->connection == RR_Connected;
    // A connected output that is switched off has no CRTC; it is still listed, but with Shown
    // unset.
    if (info->crtc != 0) {
      if (XRRCrtcInfo* crtc = XRRGetCrtcInfo(display, resources, info->crtc)) {
        if (crtc->width > 0 && crtc->height > 0) {
          output.Shown = ScreenSize{static_cast<int>(crtc->width), static_cast<int>(crtc->height)};
        }
        XRRFreeCrtcInfo(crtc);
      }
    }
    XRRFreeOutputInfo(info);
    outputs.push_back(output);
  }
  XRRFreeScreenResources(resources);
  return outputs;
}

}  // namespace

ScreenSize ChooseFirstDisplaySize(const std::vector<X11Output>& outputs, std::uint64_t primary,
                                  ScreenSize screen) {
  const auto shown = [](const X11Output& o) { return o.Connected && o.Shown.has_value(); };
  for (const X11Output& output : outputs) {
    // With no primary set the id is 0, which matches no output, so the first one shown is taken.
    if (output.Id == primary && shown(output)) return *output.Shown;
  }
  for (const X11Output& output : outputs) {
    if (shown(output)) return *output.Shown;
  }
  return screen;
}

bool SdlWillUseX11() {
  if (!Set("DISPLAY")) return false;
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  // A driver named explicitly decides alone, even when WAYLAND_DISPLAY is set.
  if (driver != nullptr && *driver != 0) return std::strcmp(driver, "x11") == 0;
  return !Set("WAYLAND_DISPLAY");
}

std::optional<ScreenSize> QueryX11FirstDisplaySize() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return std::nullopt;
  const int screen = DefaultScreen(display);
  const Window root = RootWindow(display, screen);
  // The whole X screen spans all monitors: two of 1920x1080 side by side give 3840x1080. It is
  // only the fallback.
  const ScreenSize whole{DisplayWidth(display, screen), DisplayHeight(display, screen)};
  int eventBase = 0;
  int errorBase = 0;
  ScreenSize size = whole;
  errorSeen = false;
  // The handler is process-wide, so the previous one is kept and put back.
  XErrorHandler before = XSetErrorHandler(NoteError);
  if (XRRQueryExtension(display, &eventBase, &errorBase)) {
    size = ChooseFirstDisplaySize(ReadOutputs(display, root), XRRGetOutputPrimary(display, root), whole);
  }
  // X errors arrive asynchronously; this waits for them while NoteError is still installed.
  XSync(display, False);
  XSetErrorHandler(before);
  XCloseDisplay(display);
  if (errorSeen) return std::nullopt;
  return size;
}
