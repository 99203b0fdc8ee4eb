/*
 * Plays the server's side of a Wayland connection inside the test's own process, on libwayland's
 * server library and a thread of its own. The client's requests arrive in static handlers, which
 * note surface, layer and buffer state in the FakeCompositor and answer with events where the
 * client needs them. Tests read that state as copies and send events by queueing commands, which
 * the thread runs between rounds of requests. One mutex covers the state, the commands and the
 * calls into libwayland while the thread runs. One surface and one layer surface are tracked, the
 * latest made of each.
 */
#include "tests/platform/backend/wayland/FakeCompositor.h"

#include "platform/backend/wayland/LayerShell.h"

#include <wayland-server.h>

#include <algorithm>
#include <cstring>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

// The requests' handlers, in each interface's request order; they run on
// the compositor's thread with its mutex held.
struct FakeCompositorCalls {
  // Valid only for resources whose user data is the compositor. A region holds itself or null
  // there, and an output holds its name.
  static FakeCompositor* Of(wl_resource* resource) {
    return static_cast<FakeCompositor*>(wl_resource_get_user_data(resource));
  }
  // Serves every interface's destroy request. Destroying a resource also runs the destructor given
  // when it was made, which clears the compositor's pointer to it.
  static void Destroy(wl_client*, wl_resource* resource) { wl_resource_destroy(resource); }
  static void Ignore(wl_client*, wl_resource*) {}

  // wl_region: only whether anything was added matters.
  static void RegionAdd(wl_client*, wl_resource* region, int32_t, int32_t, int32_t, int32_t) {
    // The pointer serves only as a flag and is never followed; CreateRegion starts it as null.
    wl_resource_set_user_data(region, region);  // not empty
  }
  static void RegionSubtract(wl_client*, wl_resource*, int32_t, int32_t, int32_t, int32_t) {}

  // wl_surface
  static void Attach(wl_client*, wl_resource* surface, wl_resource* buffer, int32_t, int32_t) {
    // Takes effect with the next commit; attaching null means that the commit shows no new
    // picture.
    Of(surface)->pendingBuffer_ = buffer;
  }
  static void Damage(wl_client*, wl_resource* surface, int32_t x, int32_t y, int32_t width, int32_t height) {
    // Kept as left, top, right and bottom: x 10, y 20, width 30, height 40 becomes 10,20,40,60.
    // Rectangles gather until a commit with a buffer takes them.
    Of(surface)->pendingDamage_.push_back({x, y, x + width, y + height});
  }
  static void Frame(wl_client* client, wl_resource* surface, uint32_t id) {
    FakeCompositor* self = Of(surface);
    wl_resource* callback = wl_resource_create(client, &wl_callback_interface, 1, id);
    // Runs whether FrameDone destroys the callback or the client goes away, so neither list keeps
    // a pointer to a callback that is gone.
    wl_resource_set_implementation(callback, nullptr, self, [](wl_resource* gone) {
      FakeCompositor* self = Of(gone);
      std::erase(self->pendingFrames_, gone);
      std::erase(self->frames_, gone);
    });
    self->pendingFrames_.push_back(callback);
  }
  static void SetOpaqueRegion(wl_client*, wl_resource*, wl_resource*) {}
  static void SetInputRegion(wl_client*, wl_resource* surface, wl_resource* region) {
    // A null region means the whole surface takes input, so it does not count as empty. The region
    // is read now because the client may destroy it right after this request.
    Of(surface)->layer_.InputRegionEmpty = region != nullptr && wl_resource_get_user_data(region) == nullptr;
  }
  static void Commit(wl_client* client, wl_resource* surface) {
    FakeCompositor* self = Of(surface);
    // Done before either early return, so a commit without a buffer also hands over the frame
    // callbacks asked for before it.
    self->frames_.insert(self->frames_.end(), self->pendingFrames_.begin(), self->pendingFrames_.end());
    self->pendingFrames_.clear();
    if (!self->configured_ && self->layerSurface_ != nullptr) {
      // The first commit, without a buffer, asks for the first configure.
      self->configured_ = true;
      // Event 0 of the layer surface is configure, with a serial, a width and a height. Returning
      // here leaves this commit out of the record.
      wl_resource_post_event(self->layerSurface_, 0, ++self->serial_, self->options_.Width, self->options_.Height);
      return;
    }
    wl_resource* buffer = self->pendingBuffer_;
    self->pendingBuffer_ = nullptr;
    // Nothing is recorded without a new buffer, and the damage gathered so far stays for the next
    // commit that has one.
    if (buffer == nullptr) return;
    FakeCompositor::Commit commit;
    commit.Buffer = wl_resource_get_id(buffer);
    commit.Damage.swap(self->pendingDamage_);
    // Only a shared-memory buffer can be read here; for any other kind just its id and damage are
    // recorded.
    if (wl_shm_buffer* shm = wl_shm_buffer_get(buffer)) {
      commit.Width = wl_shm_buffer_get_width(shm);
      commit.Height = wl_shm_buffer_get_height(shm);
      const int stride = wl_shm_buffer_get_stride(shm);
      // Between begin and end, libwayland catches the fault that reading would raise if the client
      // had shrunk the memory behind the buffer.
      wl_shm_buffer_begin_access(shm);
      const auto* data = static_cast<const char*>(wl_shm_buffer_get_data(shm));
      for (int y = 0; y < commit.Height; ++y) {
        // The stride counts bytes, hence the step on a char pointer before the cast to four-byte
        // pixels. Padding at the end of a row is left out, so pixel (x, y) lands at y * Width + x.
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        commit.Pixels.insert(commit.Pixels.end(), row, row + commit.Width);
      }
      wl_shm_buffer_end_access(shm);
    }
    // The buffer shown until now is the client's again.
    if (self->heldBuffer_ != 0 && self->heldBuffer_ != commit.Buffer) {
      // The held buffer is remembered by id and looked up again, since the client may have
      // destroyed it meanwhile. Id 0 means none is held. Committing the same buffer twice running
      // releases nothing.
      if (wl_resource* held = wl_client_get_object(client, self->heldBuffer_)) wl_buffer_send_release(held);
    }
    self->heldBuffer_ = commit.Buffer;
    self->commits_.push_back(std::move(commit));
  }
  static void SetBufferTransform(wl_client*, wl_resource*, int32_t) {}
  static void SetBufferScale(wl_client*, wl_resource*, int32_t) {}
  static void Offset(wl_client*, wl_resource*, int32_t, int32_t) {}

  // wl_compositor
  static void CreateSurface(wl_client* client, wl_resource* compositor, uint32_t id) {
    // libwayland keeps the pointer to such a table and does not copy it, so the tables are static.
    // Damage stands in two places, for damage in surface and in buffer coordinates, which are the
    // same at scale 1.
    static const struct wl_surface_interface surfaceCalls = {
        Destroy,        Attach, Damage, Frame, SetOpaqueRegion, SetInputRegion, Commit, SetBufferTransform,
        SetBufferScale, Damage, Offset};
    FakeCompositor* self = Of(compositor);
    wl_resource* surface = wl_resource_create(client, &wl_surface_interface, wl_resource_get_version(compositor), id);
    wl_resource_set_implementation(surface, &surfaceCalls, self,
                                   [](wl_resource* gone) { Of(gone)->surface_ = nullptr; });
    self->surface_ = surface;
  }
  static void CreateRegion(wl_client* client, wl_resource*, uint32_t id) {
    static const struct wl_region_interface regionCalls = {Destroy, RegionAdd, RegionSubtract};
    wl_resource* region = wl_resource_create(client, &wl_region_interface, 1, id);
    wl_resource_set_implementation(region, &regionCalls, nullptr, nullptr);
  }
  static void BindCompositor(wl_client* client, void* data, uint32_t version, uint32_t id) {
    static const struct wl_compositor_interface compositorCalls = {CreateSurface, CreateRegion};
    wl_resource* resource = wl_resource_create(client, &wl_compositor_interface, static_cast<int>(version), id);
    wl_resource_set_implementation(resource, &compositorCalls, data, nullptr);
  }

  // wl_output: its name is the global's data.
  static void BindOutput(wl_client* client, void* data, uint32_t version, uint32_t id) {
    static const struct wl_output_interface outputCalls = {Destroy};
    wl_resource* output = wl_resource_create(client, &wl_output_interface, static_cast<int>(version), id);
    // The user data is the name and not the compositor, so that GetLayerSurface can tell which
    // output was asked for.
    wl_resource_set_implementation(output, &outputCalls, data, nullptr);
    wl_output_send_geometry(output, 0, 0, 0, 0, WL_OUTPUT_SUBPIXEL_UNKNOWN, "fake", "fake", WL_OUTPUT_TRANSFORM_NORMAL);
    // The refresh rate is in thousandths of a hertz: 60000 is 60 Hz.
    wl_output_send_mode(output, WL_OUTPUT_MODE_CURRENT, 1024, 768, 60000);
    // An event newer than the version the client bound must not be sent. A client at version 3
    // gets done but no name. Done comes last because it closes the set.
    if (version >= WL_OUTPUT_NAME_SINCE_VERSION) wl_output_send_name(output, static_cast<const char*>(data));
    if (version >= WL_OUTPUT_DONE_SINCE_VERSION) wl_output_send_done(output);
  }

  // zwlr_layer_surface_v1
  static void SetSize(wl_client*, wl_resource*, uint32_t, uint32_t) {}
  // The layer's settings are noted as soon as they are requested, without waiting for a commit.
  static void SetAnchor(wl_client*, wl_resource* layer, uint32_t anchor) { Of(layer)->layer_.Anchor = anchor; }
  static void SetExclusiveZone(wl_client*, wl_resource* layer, int32_t zone) { Of(layer)->layer_.ExclusiveZone = zone; }
  static void SetMargin(wl_client*, wl_resource*, int32_t, int32_t, int32_t, int32_t) {}
  static void SetKeyboardInteractivity(wl_client*, wl_resource* layer, uint32_t mode) {
    Of(layer)->layer_.KeyboardInteractivity = mode;
  }
  static void GetPopup(wl_client*, wl_resource*, wl_resource*) {}
  static void AckConfigure(wl_client*, wl_resource* layer, uint32_t serial) {
    // Serials are kept in the order of arrival, so a test can see which configure events were
    // answered.
    Of(layer)->layer_.Acked.push_back(serial);
  }
  static void SetLayer(wl_client*, wl_resource* layer, uint32_t which) { Of(layer)->layer_.Layer = which; }

  // zwlr_layer_shell_v1
  static void GetLayerSurface(wl_client* client, wl_resource* shell, uint32_t id, wl_resource*, wl_resource* output,
                              uint32_t layer, const char*) {
    // The handlers' table, as libwayland calls it: one pointer a request.
    struct LayerSurfaceCalls {
      decltype(&SetSize) setSize;
      decltype(&SetAnchor) setAnchor;
      decltype(&SetExclusiveZone) setExclusiveZone;
      decltype(&SetMargin) setMargin;
      decltype(&SetKeyboardInteractivity) setKeyboardInteractivity;
      decltype(&GetPopup) getPopup;
      decltype(&AckConfigure) ackConfigure;
      decltype(&Destroy) destroy;
      decltype(&SetLayer) setLayer;
    };
    static const LayerSurfaceCalls layerCalls = {
        SetSize,  SetAnchor,    SetExclusiveZone, SetMargin, SetKeyboardInteractivity,
        GetPopup, AckConfigure, Destroy,          SetLayer};
    FakeCompositor* self = Of(shell);
    wl_resource* made = wl_resource_create(client, &LAYER_SURFACE_INTERFACE, wl_resource_get_version(shell), id);
    wl_resource_set_implementation(made, &layerCalls, self,
                                   [](wl_resource* gone) { Of(gone)->layerSurface_ = nullptr; });
    self->layerSurface_ = made;
    self->layer_.Made = true;
    self->layer_.Layer = layer;
    // A null output leaves the choice to the compositor and is noted as an empty name.
    self->layer_.Output = output == nullptr ? "" : static_cast<const char*>(wl_resource_get_user_data(output));
  }
  static void BindLayerShell(wl_client* client, void* data, uint32_t version, uint32_t id) {
    struct LayerShellCalls {
      decltype(&GetLayerSurface) getLayerSurface;
      decltype(&Destroy) destroy;
    };
    static const LayerShellCalls shellCalls = {GetLayerSurface, Destroy};
    wl_resource* shell = wl_resource_create(client, &LAYER_SHELL_INTERFACE, static_cast<int>(version), id);
    wl_resource_set_implementation(shell, &shellCalls, data, nullptr);
  }
};

FakeCompositor::FakeCompositor(Options options) : options_(std::move(options)) {
  display_ = wl_display_create();
  wl_display_init_shm(display_);
  wl_global_create(display_, &wl_compositor_interface, 4, this, FakeCompositorCalls::BindCompositor);
  // Each global keeps a pointer into its string, so options_.Outputs must not change while the
  // display lives. The loop reads the member because the parameter has been moved from.
  for (std::string& name : options_.Outputs) {
    wl_global_create(display_, &wl_output_interface, options_.OutputVersion, name.data(),
                     FakeCompositorCalls::BindOutput);
  }
  if (options_.LayerShell) {
    wl_global_create(display_, &LAYER_SHELL_INTERFACE, 4, this, FakeCompositorCalls::BindLayerShell);
  }
  int ends[2] = {-1, -1};
  ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends);
  // The client object takes over the first end and closes it when destroyed; the second end is the
  // one for the code under test.
  client_ = wl_client_create(display_, ends[0]);
  clientEnd_ = ends[1];
  // Started last, because Run uses the display at once.
  thread_ = std::thread([this] { Run(); });
}

FakeCompositor::~FakeCompositor() {
  {
    // The lock is let go before the join, since Run needs it to see stop_. Commands still queued
    // by then are dropped.
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  thread_.join();
  // The resources' destructors write to this object's members, so the clients go while those still
  // exist, and only after the thread has ended.
  wl_display_destroy_clients(display_);
  wl_display_destroy(display_);
}

void FakeCompositor::Run() {
  wl_event_loop* loop = wl_display_get_event_loop(display_);
  pollfd ready{wl_event_loop_get_fd(loop), POLLIN, 0};
  for (;;) {
    ::poll(&ready, 1, 5);
    // The poll before this runs without the lock, which gives other threads their chance to take
    // it. Its limit of 5 ms also bounds how long a queued command or a stop goes unnoticed, as
    // neither wakes the poll.
    std::lock_guard<std::mutex> lock(mutex_);
    if (stop_) return;
    // A timeout of 0 handles what is ready and never blocks with the mutex held.
    wl_event_loop_dispatch(loop, 0);
    // Commands run with the mutex held, so one that called Do or a reader such as Commits would
    // lock it a second time.
    for (std::function<void()>& command : commands_) command();
    commands_.clear();
    // Events from handlers and commands only wait in a buffer until this sends them.
    wl_display_flush_clients(display_);
  }
}

// Returns before the command has run, so a caller must wait for the effect. Whatever the command
// captures has to live until then.
void FakeCompositor::Do(std::function<void()> command) {
  std::lock_guard<std::mutex> lock(mutex_);
  commands_.push_back(std::move(command));
}

std::vector<FakeCompositor::Commit> FakeCompositor::Commits() {
  std::lock_guard<std::mutex> lock(mutex_);
  return commits_;
}

FakeCompositor::LayerState FakeCompositor::Layer() {
  std::lock_guard<std::mutex> lock(mutex_);
  return layer_;
}

// Counts callbacks that a commit has handed over; those requested since the last commit are not
// among them.
int FakeCompositor::FramesWaiting() {
  std::lock_guard<std::mutex> lock(mutex_);
  return static_cast<int>(frames_.size());
}

void FakeCompositor::Configure(int width, int height) {
  Do([this, width, height] {
    // Whether a layer surface exists is asked when the command runs, not when Configure is called.
    if (layerSurface_ != nullptr) wl_resource_post_event(layerSurface_, 0, ++serial_, width, height);
  });
}

void FakeCompositor::FrameDone() {
  Do([this] {
    // Works on a copy, because destroying a callback erases it from frames_ in the middle of the
    // loop.
    const std::vector<wl_resource*> done = frames_;
    for (wl_resource* callback : done) {
      wl_callback_send_done(callback, 0);
      wl_resource_destroy(callback);
    }
  });
}

void FakeCompositor::Close() {
  Do([this] {
    // Event 1 of the layer surface is closed; it has no arguments.
    if (layerSurface_ != nullptr) wl_resource_post_event(layerSurface_, 1);
  });
}

void FakeCompositor::Disconnect() {
  Do([this] {
    // Closes the connection and destroys all the client's resources, whose destructors clear the
    // pointers kept here. Setting client_ to null makes a second call do nothing.
    if (client_ != nullptr) wl_client_destroy(client_);
    client_ = nullptr;
  });
}
