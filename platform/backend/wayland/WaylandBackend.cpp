// The Wayland backend: a background layer surface anchored to all four
// edges of one output, which the compositor sizes (configure) and which
// the framebuffer is shown on through two wl_shm buffers. A present
// copies into a released buffer what it misses, damages only what
// changed since the last present, and asks for a frame callback: the
// next present waits for it, so the show is shown at most once a refresh
// and not at all while the output shows nothing of it. The surface takes
// no input (no keyboard, an empty input region): its host ends it, by a
// signal, by closing the surface, or by closing the connection, each of
// which ends the program with status 0.
#include "platform/backend/wayland/WaylandBackend.h"

#include "platform/backend/wayland/LayerShell.h"
#include "platform/backend/wayland/ShmBuffers.h"
#include "platform/kernel/Clock.h"
#include "platform/kernel/EndSignals.h"

#include <wayland-client.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>

#include <poll.h>

namespace {

// A surface the compositor leaves the size of to the client (it should
// not, anchored to all four edges) takes its output's mode, else this.
constexpr int FALLBACK_WIDTH = 640;
constexpr int FALLBACK_HEIGHT = 480;
// The message loop asks for input many times in a burst around each
// message it handles; the connection is read at most this often
// meanwhile. A wait always reads it first.
constexpr auto DRAIN_INTERVAL = std::chrono::milliseconds(4);

struct Output {
  wl_output* Proxy = nullptr;
  std::string Name;  // from wl_output version 4; empty before
  int ModeWidth = 0;
  int ModeHeight = 0;
};

class WaylandBackend final : public Backend {
 public:
  explicit WaylandBackend(InputScript script) : script_(std::move(script)) {}

  ~WaylandBackend() override {
    if (display_ == nullptr) return;
    if (frame_ != nullptr) wl_callback_destroy(frame_);
    buffers_.reset();
    if (layer_ != nullptr) LayerSurfaceDestroy(layer_);
    if (surface_ != nullptr) wl_surface_destroy(surface_);
    for (Output& output : outputs_) {
      if (wl_output_get_version(output.Proxy) >= WL_OUTPUT_RELEASE_SINCE_VERSION) {
        wl_output_release(output.Proxy);
      } else {
        wl_output_destroy(output.Proxy);
      }
    }
    if (shell_ != nullptr) LayerShellDestroy(shell_);
    if (shm_ != nullptr) wl_shm_destroy(shm_);
    if (compositor_ != nullptr) wl_compositor_destroy(compositor_);
    if (registry_ != nullptr) wl_registry_destroy(registry_);
    wl_display_flush(display_);
    wl_display_disconnect(display_);
  }

  bool Open(const WaylandBackendOptions& options, std::string* error) {
    // libwayland takes WAYLAND_SOCKET (a host's connection, which it
    // then unsets) before WAYLAND_DISPLAY.
    const bool handedOver = std::getenv("WAYLAND_SOCKET") != nullptr;
    display_ = wl_display_connect(nullptr);
    if (display_ == nullptr) {
      *error = handedOver ? "cannot take the Wayland connection in WAYLAND_SOCKET"
                          : "cannot connect to the Wayland compositor (WAYLAND_DISPLAY)";
      return false;
    }
    if (!FindGlobals(error)) return false;
    Output* output = ChooseOutput(options.Output, error);
    if (output == nullptr) return false;
    outputWidth_ = output->ModeWidth;
    outputHeight_ = output->ModeHeight;
    buffers_ = std::make_unique<ShmBuffers>(shm_);
    MakeLayerSurface(output->Proxy);
    // The first configure gives the surface its size before anything is
    // drawn.
    while (!configured_ && !closed_) {
      if (wl_display_dispatch(display_) < 0) {
        *error = "the Wayland compositor closed the connection before the surface was shown";
        return false;
      }
    }
    if (closed_) {
      *error = "the Wayland compositor closed the layer surface before it was shown";
      return false;
    }
    if (!ApplyConfigure(error)) return false;
    wl_display_flush(display_);
    return true;
  }

  const char* Name() const override { return "wayland"; }

  void PumpInput(std::vector<InputEvent>& out) override {
    if (std::chrono::steady_clock::now() - lastDrain_ >= DRAIN_INTERVAL) ReadConnection(0);
    PresentIfDue();
    out.insert(out.end(), pending_.begin(), pending_.end());
    pending_.clear();
    script_.Run(PlatformClock().Now(), Screen(), out);
  }

  std::optional<std::uint64_t> NextInputTime() const override { return script_.NextTime(); }

  void Wait(std::optional<std::uint64_t> deadline) override {
    Clock& clock = PlatformClock();
    const std::optional<std::uint64_t> next = script_.NextTime();
    if (next && (!deadline || *next < *deadline)) deadline = next;

    // A signal (an ending one, or another the message queue takes) is
    // the program's to act on now.
    bool signalled = ReadConnection(0);
    PresentIfDue();
    if (!pending_.empty() || StopRequested() || signalled) return;
    // The virtual clock does not wait for real time: it jumps, once the
    // compositor has had its say.
    if (clock.IsVirtual() && deadline) {
      clock.WaitUntil(*deadline);
      return;
    }
    for (;;) {
      const std::optional<int> untilDeadline = PollTimeoutUntil(clock, deadline);
      if (!untilDeadline) return;
      int timeout = *untilDeadline;
      signalled = ReadConnection(timeout);
      PresentIfDue();
      if (!pending_.empty() || StopRequested() || signalled || EndSignalled()) return;
    }
  }

  // A closed surface or a lost connection is the host's end of the show.
  bool StopRequested() const override { return script_.Stopped() || closed_ || gone_; }

  // The pointer and the keyboard are the host's.
  void SetPointerVisible(bool) override {}

 private:
  static void OnGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                       std::uint32_t version) {
    auto* self = static_cast<WaylandBackend*>(data);
    auto bind = [&](const wl_interface* which, std::uint32_t newest) {
      return wl_registry_bind(registry, name, which, std::min(version, newest));
    };
    if (std::strcmp(interface, wl_compositor_interface.name) == 0) {
      self->compositor_ = static_cast<wl_compositor*>(bind(&wl_compositor_interface, 4));
    } else if (std::strcmp(interface, wl_shm_interface.name) == 0) {
      self->shm_ = static_cast<wl_shm*>(bind(&wl_shm_interface, 1));
    } else if (std::strcmp(interface, LAYER_SHELL_INTERFACE.name) == 0) {
      self->shell_ = static_cast<zwlr_layer_shell_v1*>(bind(&LAYER_SHELL_INTERFACE, LAYER_SHELL_VERSION));
    } else if (std::strcmp(interface, wl_output_interface.name) == 0) {
      Output output;
      output.Proxy = static_cast<wl_output*>(bind(&wl_output_interface, WL_OUTPUT_NAME_SINCE_VERSION));
      self->outputs_.push_back(output);
    }
  }
  // An output that goes takes its layer surface with it (closed).
  static void OnGlobalRemove(void*, wl_registry*, std::uint32_t) {}

  static Output* OutputOf(void* data, wl_output* proxy) {
    auto* self = static_cast<WaylandBackend*>(data);
    for (Output& output : self->outputs_) {
      if (output.Proxy == proxy) return &output;
    }
    return nullptr;
  }
  static void OnOutputGeometry(void*, wl_output*, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                               const char*, const char*, std::int32_t) {}
  static void OnOutputMode(void* data, wl_output* proxy, std::uint32_t flags, std::int32_t width, std::int32_t height,
                           std::int32_t) {
    Output* output = OutputOf(data, proxy);
    if (output == nullptr || (flags & WL_OUTPUT_MODE_CURRENT) == 0) return;
    output->ModeWidth = width;
    output->ModeHeight = height;
  }
  static void OnOutputDone(void*, wl_output*) {}
  static void OnOutputScale(void*, wl_output*, std::int32_t) {}
  static void OnOutputName(void* data, wl_output* proxy, const char* name) {
    Output* output = OutputOf(data, proxy);
    if (output != nullptr) output->Name = name;
  }
  static void OnOutputDescription(void*, wl_output*, const char*) {}

  static void OnConfigure(void* data, zwlr_layer_surface_v1* layer, std::uint32_t serial, std::uint32_t width,
                          std::uint32_t height) {
    auto* self = static_cast<WaylandBackend*>(data);
    LayerSurfaceAckConfigure(layer, serial);
    self->configured_ = true;
    self->configureWanted_ = true;
    self->configureWidth_ = static_cast<int>(std::min<std::uint32_t>(width, INT_MAX));
    self->configureHeight_ = static_cast<int>(std::min<std::uint32_t>(height, INT_MAX));
  }
  static void OnClosed(void* data, zwlr_layer_surface_v1*) { static_cast<WaylandBackend*>(data)->closed_ = true; }

  static void OnFrameDone(void* data, wl_callback* callback, std::uint32_t) {
    auto* self = static_cast<WaylandBackend*>(data);
    wl_callback_destroy(callback);
    self->frame_ = nullptr;
  }

  // The compositor's globals, and the outputs' names and modes.
  bool FindGlobals(std::string* error) {
    static const wl_registry_listener registryListener = {OnGlobal, OnGlobalRemove};
    static const wl_output_listener outputListener = {OnOutputGeometry, OnOutputMode, OnOutputDone,
                                                      OnOutputScale,    OnOutputName, OnOutputDescription};
    registry_ = wl_display_get_registry(display_);
    wl_registry_add_listener(registry_, &registryListener, this);
    if (wl_display_roundtrip(display_) < 0) {
      *error = "the Wayland compositor closed the connection";
      return false;
    }
    for (Output& output : outputs_) wl_output_add_listener(output.Proxy, &outputListener, this);
    if (wl_display_roundtrip(display_) < 0) {
      *error = "the Wayland compositor closed the connection";
      return false;
    }
    if (compositor_ == nullptr || shm_ == nullptr) {
      *error = "the Wayland compositor offers no wl_compositor or wl_shm";
      return false;
    }
    if (shell_ == nullptr) {
      *error =
          "the Wayland compositor has no layer shell (zwlr_layer_shell_v1), so the show has no place there: "
          "sway, Hyprland, river, niri and KWin have one, GNOME has none";
      return false;
    }
    if (outputs_.empty()) {
      *error = "the Wayland compositor has no output";
      return false;
    }
    return true;
  }

  // The output of that name. A compositor that names none of its outputs
  // (wl_output before version 4) gets the first: a locker's own
  // compositor may offer a child just the output it is for.
  Output* ChooseOutput(const std::string& name, std::string* error) {
    const bool named = std::any_of(outputs_.begin(), outputs_.end(), [](const Output& o) { return !o.Name.empty(); });
    if (name.empty() || !named) return &outputs_.front();
    std::string names;
    for (Output& output : outputs_) {
      if (output.Name == name) return &output;
      if (!output.Name.empty()) names += (names.empty() ? "" : ", ") + output.Name;
    }
    *error = "the Wayland compositor has no output named \"" + name + "\" (it has " + names + ")";
    return nullptr;
  }

  // A background layer surface over the whole output, which takes no
  // keyboard and no pointer, and neither moves for panels nor makes room
  // for itself.
  void MakeLayerSurface(wl_output* output) {
    static const LayerSurfaceListener layerListener = {OnConfigure, OnClosed};
    surface_ = wl_compositor_create_surface(compositor_);
    wl_region* nothing = wl_compositor_create_region(compositor_);
    wl_surface_set_input_region(surface_, nothing);
    wl_region_destroy(nothing);
    layer_ = LayerShellGetLayerSurface(shell_, surface_, output, Layer::Background, "glimmer");
    LayerSurfaceAddListener(layer_, &layerListener, this);
    LayerSurfaceSetSize(layer_, 0, 0);
    LayerSurfaceSetAnchor(layer_, ANCHOR_TOP | ANCHOR_BOTTOM | ANCHOR_LEFT | ANCHOR_RIGHT);
    LayerSurfaceSetExclusiveZone(layer_, -1);
    LayerSurfaceSetKeyboardInteractivity(layer_, KeyboardInteractivity::None);
    wl_surface_commit(surface_);
  }

  // Takes the size of the last configure: a new size makes the screen
  // and the buffers anew and tells the program (DisplayChange).
  bool ApplyConfigure(std::string* error) {
    configureWanted_ = false;
    int width = configureWidth_ > 0 ? configureWidth_ : outputWidth_;
    int height = configureHeight_ > 0 ? configureHeight_ : outputHeight_;
    if (width <= 0 || height <= 0) {
      width = FALLBACK_WIDTH;
      height = FALLBACK_HEIGHT;
    }
    Framebuffer& screen = Screen();
    if (buffers_->Width() == width && buffers_->Height() == height) {
      // The acked configure takes effect with a commit.
      if (presentedOnce_) wl_surface_commit(surface_);
      return true;
    }
    const bool first = buffers_->Width() == 0;
    if (!buffers_->Resize(width, height, error)) return false;
    if (screen.Width() != width || screen.Height() != height) {
      screen.Resize(width, height);
      if (!first) {
        InputEvent change;
        change.Type = InputEvent::Kind::DisplayChange;
        pending_.push_back(change);
      }
    }
    redraw_ = true;
    return true;
  }

  // Reads and handles what the compositor sent, waiting up to timeout ms
  // (-1: no limit) for it or a signal. True when a signal's byte waits in
  // the signals' pipe.
  bool ReadConnection(int timeout) {
    lastDrain_ = std::chrono::steady_clock::now();
    pollfd watched[2] = {{gone_ ? -1 : wl_display_get_fd(display_), POLLIN, 0}, {SignalWakeDescriptor(), POLLIN, 0}};
    if (gone_) {
      ::poll(watched, 2, 0);
      return (watched[1].revents & POLLIN) != 0;
    }
    while (wl_display_prepare_read(display_) != 0) {
      if (wl_display_dispatch_pending(display_) < 0) return Lost();
    }
    if (wl_display_flush(display_) < 0 && errno != EAGAIN) {
      wl_display_cancel_read(display_);
      return Lost();
    }
    const int ready = ::poll(watched, 2, timeout);
    if (ready > 0 && (watched[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
      if (wl_display_read_events(display_) < 0) return Lost();
    } else {
      wl_display_cancel_read(display_);
    }
    if (wl_display_dispatch_pending(display_) < 0) return Lost();
    if (configureWanted_) {
      std::string error;
      if (!ApplyConfigure(&error)) Lost();
    }
    return (watched[1].revents & POLLIN) != 0;
  }

  bool Lost() {
    gone_ = true;
    return false;
  }

  bool PresentWanted() const { return redraw_ || Screen().HasDirty(); }

  // Presents what changed when the compositor has shown the last
  // present (its frame callback came) and has a buffer free.
  void PresentIfDue() {
    if (!PresentWanted() || gone_ || closed_ || frame_ != nullptr || configureWanted_) return;
    if (!buffers_->HasFree()) return;
    Framebuffer& screen = Screen();
    std::vector<RECT> dirty = screen.TakeDirty();
    if (redraw_) dirty.assign(1, RECT{0, 0, screen.Width(), screen.Height()});
    redraw_ = false;
    for (const RECT& r : dirty) buffers_->Drawn(r);
    wl_buffer* buffer = buffers_->Fill(screen);
    wl_surface_attach(surface_, buffer, 0, 0);
    const bool bufferDamage = wl_surface_get_version(surface_) >= WL_SURFACE_DAMAGE_BUFFER_SINCE_VERSION;
    for (const RECT& r : dirty) {
      if (bufferDamage) {
        wl_surface_damage_buffer(surface_, r.left, r.top, r.right - r.left, r.bottom - r.top);
      } else {
        wl_surface_damage(surface_, r.left, r.top, r.right - r.left, r.bottom - r.top);
      }
    }
    static const wl_callback_listener frameListener = {OnFrameDone};
    frame_ = wl_surface_frame(surface_);
    wl_callback_add_listener(frame_, &frameListener, this);
    wl_surface_commit(surface_);
    wl_display_flush(display_);
    presentedOnce_ = true;
  }

  InputScript script_;
  wl_display* display_ = nullptr;
  wl_registry* registry_ = nullptr;
  wl_compositor* compositor_ = nullptr;
  wl_shm* shm_ = nullptr;
  zwlr_layer_shell_v1* shell_ = nullptr;
  std::vector<Output> outputs_;
  int outputWidth_ = 0;
  int outputHeight_ = 0;
  wl_surface* surface_ = nullptr;
  zwlr_layer_surface_v1* layer_ = nullptr;
  std::unique_ptr<ShmBuffers> buffers_;
  wl_callback* frame_ = nullptr;  // the last present is not shown yet
  bool configured_ = false;
  // A configure was acked whose size is not taken yet.
  bool configureWanted_ = false;
  int configureWidth_ = 0;
  int configureHeight_ = 0;
  bool closed_ = false;  // the compositor closed the surface
  bool gone_ = false;    // the connection is lost
  bool presentedOnce_ = false;
  // A new screen shows nothing yet: its first present draws it all.
  bool redraw_ = true;
  std::vector<InputEvent> pending_;
  std::chrono::steady_clock::time_point lastDrain_{};
};

}  // namespace

std::unique_ptr<Backend> MakeWaylandBackend(WaylandBackendOptions options, std::string* error) {
  std::string ignored;
  if (error == nullptr) error = &ignored;
  auto backend = std::make_unique<WaylandBackend>(std::move(options.Script));
  if (!backend->Open(options, error)) return nullptr;
  return backend;
}
