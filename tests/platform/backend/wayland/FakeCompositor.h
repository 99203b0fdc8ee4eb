// A compositor just large enough for the Wayland backend, on
// libwayland-server in a thread of its own: wl_compositor, wl_shm (the
// library's own), outputs and the layer shell, with one client on a
// socket pair whose other end the test hands over as WAYLAND_SOCKET. It
// records what the client asks for and commits, and sends configures,
// frame callbacks, closed, and the connection's end when told.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct wl_client;
struct wl_display;
struct wl_resource;

class FakeCompositor {
 public:
  struct Options {
    bool LayerShell = true;
    std::vector<std::string> Outputs = {"FAKE-1"};
    // Version 4 names the outputs.
    int OutputVersion = 4;
    // The first configure's size.
    int Width = 800;
    int Height = 600;
  };

  struct Box {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool operator==(const Box&) const = default;
  };

  // A commit that brought a buffer.
  struct Commit {
    std::uint32_t Buffer = 0;  // the buffer's object id
    int Width = 0;
    int Height = 0;
    std::vector<Box> Damage;  // in buffer pixels
    std::vector<std::uint32_t> Pixels;
  };

  // What the client set on its layer surface, and the configures it acked.
  struct LayerState {
    bool Made = false;
    std::string Output;  // the output it was made on ("" for none)
    std::uint32_t Layer = 99;
    std::uint32_t Anchor = 0;
    std::int32_t ExclusiveZone = 0;
    std::uint32_t KeyboardInteractivity = 99;
    bool InputRegionEmpty = false;
    std::vector<std::uint32_t> Acked;
  };

  explicit FakeCompositor(Options options);
  ~FakeCompositor();
  FakeCompositor(const FakeCompositor&) = delete;
  FakeCompositor& operator=(const FakeCompositor&) = delete;

  // The client's end of the connection, for WAYLAND_SOCKET.
  int ClientEnd() const { return clientEnd_; }

  std::vector<Commit> Commits();
  LayerState Layer();
  // Frame callbacks asked for and not yet answered.
  int FramesWaiting();

  void Configure(int width, int height);
  void FrameDone();
  void Close();
  void Disconnect();

 private:
  friend struct FakeCompositorCalls;
  void Run();
  void Do(std::function<void()> command);

  Options options_;
  wl_display* display_ = nullptr;
  wl_client* client_ = nullptr;
  int clientEnd_ = -1;
  std::mutex mutex_;
  bool stop_ = false;
  std::vector<std::function<void()>> commands_;
  // Server state, under mutex_.
  std::vector<Commit> commits_;
  LayerState layer_;
  wl_resource* surface_ = nullptr;
  wl_resource* layerSurface_ = nullptr;
  wl_resource* pendingBuffer_ = nullptr;
  std::vector<Box> pendingDamage_;
  std::vector<wl_resource*> pendingFrames_;
  std::vector<wl_resource*> frames_;
  std::uint32_t heldBuffer_ = 0;  // shown until the next commit's; its id
  std::uint32_t serial_ = 0;
  bool configured_ = false;
  std::thread thread_;
};
