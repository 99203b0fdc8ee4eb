// The two wl_shm buffers a surface is drawn with, in one shared-memory
// pool of the surface's size. A present fills whichever buffer the
// compositor has released with what it misses of the screen (StaleAreas)
// and attaches it; the other stays the compositor's to read meanwhile.
#pragma once

#include "platform/backend/Framebuffer.h"
#include "platform/backend/wayland/StaleAreas.h"

#include <wayland-client.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class ShmBuffers {
 public:
  explicit ShmBuffers(wl_shm* shm) : shm_(shm) {}
  ~ShmBuffers() { Release(); }
  ShmBuffers(const ShmBuffers&) = delete;
  ShmBuffers& operator=(const ShmBuffers&) = delete;

  // Makes both buffers width x height (XRGB8888, the framebuffer's
  // format), each missing the whole screen. False with *error set when
  // the shared memory cannot be had.
  bool Resize(int width, int height, std::string* error);
  int Width() const { return width_; }
  int Height() const { return height_; }
  // The screen drew rect since the last present.
  void Drawn(const RECT& rect) { stale_.Drawn(rect); }
  // The compositor has released a buffer, so a present can go ahead.
  bool HasFree() const;
  // A released buffer brought up to date with screen, now the
  // compositor's until it releases it; null while both are held.
  wl_buffer* Fill(const Framebuffer& screen);

 private:
  struct Slot {
    wl_buffer* Buffer = nullptr;
    std::uint32_t* Pixels = nullptr;
    bool Busy = false;
  };
  void Release();

  static constexpr int COUNT = 2;
  wl_shm* shm_;
  int width_ = 0;
  int height_ = 0;
  void* memory_ = nullptr;
  std::size_t bytes_ = 0;
  Slot slots_[COUNT];
  StaleAreas stale_{COUNT};
};
