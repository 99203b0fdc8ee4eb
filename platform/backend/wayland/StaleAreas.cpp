/*
 * Keeps a separate list of rectangles for each buffer, so that taking one buffer's list leaves
 * what the others still miss.
 */
#include "platform/backend/wayland/StaleAreas.h"

#include <cstring>

void StaleAreas::Reset(int width, int height) {
  for (std::vector<RECT>& rects : stale_) rects.assign(1, RECT{0, 0, width, height});
}

void StaleAreas::Drawn(const RECT& rect) {
  for (std::vector<RECT>& rects : stale_) AddDirtyRect(rects, rect);
}

std::vector<RECT> StaleAreas::Take(int buffer) {
  std::vector<RECT> taken;
  taken.swap(stale_[static_cast<std::size_t>(buffer)]);
  return taken;
}

void CopyRects(const Framebuffer& screen, const std::vector<RECT>& rects, std::uint32_t* pixels, int stride) {
  for (const RECT& r : rects) {
    // right and bottom lie just outside the rectangle: left 10 and right 14 copy 4 pixels, 16
    // bytes, from each row.
    const std::size_t bytes = static_cast<std::size_t>(r.right - r.left) * sizeof(std::uint32_t);
    for (int y = r.top; y < r.bottom; ++y) {
      std::memcpy(pixels + static_cast<std::ptrdiff_t>(y) * stride + r.left, screen.Row(y) + r.left, bytes);
    }
  }
}
