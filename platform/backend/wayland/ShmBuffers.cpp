/*
 * Lays the slots out one after another in a single block of memory shared with the compositor.
 * Resize drops the old slots and makes new ones; Fill copies into the first slot that is not busy
 * and marks it busy. OnRelease clears that mark while the connection's events are dispatched, so a
 * held slot comes free only then or through a new Resize.
 */
#include "platform/backend/wayland/ShmBuffers.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// The compositor has done reading a buffer: data is its slot's Busy.
void OnRelease(void* data, wl_buffer*) { *static_cast<bool*>(data) = false; }

const wl_buffer_listener RELEASE_LISTENER = {OnRelease};

}  // namespace

bool ShmBuffers::Resize(int width, int height, std::string* error) {
  Release();
  const std::size_t stride = static_cast<std::size_t>(width) * sizeof(std::uint32_t);
  // At 640 x 480 a row takes 2560 bytes and a slot 1228800, so the second slot starts at byte
  // 1228800 and bytes_ is 2457600.
  const std::size_t one = stride * static_cast<std::size_t>(height);
  bytes_ = one * COUNT;
  // Memory of no file, sealed against shrinking so the compositor's
  // mapping of it stays whole.
  const int fd = ::memfd_create("glimmer-screen", MFD_CLOEXEC | MFD_ALLOW_SEALING);
  if (fd < 0 || ::ftruncate(fd, static_cast<off_t>(bytes_)) != 0) {
    *error = std::string("no shared memory for the screen: ") + std::strerror(errno);
    if (fd >= 0) ::close(fd);
    return false;
  }
  ::fcntl(fd, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_SEAL);
  memory_ = ::mmap(nullptr, bytes_, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (memory_ == MAP_FAILED) {
    // Release unmaps whatever is not null, and MAP_FAILED is not null.
    memory_ = nullptr;
    *error = std::string("cannot map the screen's shared memory: ") + std::strerror(errno);
    ::close(fd);
    return false;
  }
  wl_shm_pool* pool = wl_shm_create_pool(shm_, fd, static_cast<std::int32_t>(bytes_));
  for (int i = 0; i < COUNT; ++i) {
    Slot& slot = slots_[i];
    slot.Pixels = reinterpret_cast<std::uint32_t*>(static_cast<char*>(memory_) + one * i);
    slot.Buffer = wl_shm_pool_create_buffer(pool, static_cast<std::int32_t>(one * i), width, height,
                                            static_cast<std::int32_t>(stride), WL_SHM_FORMAT_XRGB8888);
    slot.Busy = false;
    // The listener keeps this address: slots_ is an array inside an object that cannot be copied,
    // so it holds until Release destroys the buffer.
    wl_buffer_add_listener(slot.Buffer, &RELEASE_LISTENER, &slot.Busy);
  }
  // The buffers keep the pool's memory; the pool itself is not needed.
  wl_shm_pool_destroy(pool);
  ::close(fd);
  width_ = width;
  height_ = height;
  stale_.Reset(width, height);
  return true;
}

bool ShmBuffers::HasFree() const {
  for (const Slot& slot : slots_) {
    if (slot.Buffer != nullptr && !slot.Busy) return true;
  }
  return false;
}

wl_buffer* ShmBuffers::Fill(const Framebuffer& screen) {
  for (int i = 0; i < COUNT; ++i) {
    Slot& slot = slots_[i];
    if (slot.Buffer == nullptr || slot.Busy) continue;
    // Take empties the list of slot i, so its rectangles must be copied now: no later Fill would
    // bring them again.
    CopyRects(screen, stale_.Take(i), slot.Pixels, width_);
    slot.Busy = true;
    return slot.Buffer;
  }
  return nullptr;
}

void ShmBuffers::Release() {
  for (Slot& slot : slots_) {
    if (slot.Buffer != nullptr) wl_buffer_destroy(slot.Buffer);
    slot = Slot{};
  }
  if (memory_ != nullptr) ::munmap(memory_, bytes_);
  memory_ = nullptr;
  bytes_ = 0;
  width_ = height_ = 0;
}
