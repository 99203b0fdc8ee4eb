// What each of a surface's buffers misses of the screen. The screen is
// drawn once, in the framebuffer; a present copies into a buffer the
// compositor is not reading only what changed since that buffer was last
// filled (the rectangles of every present since, made with the other
// buffer), so each buffer holds the whole screen when it is shown.
#pragma once

#include "platform/backend/Framebuffer.h"

#include <cstdint>
#include <vector>

class StaleAreas {
 public:
  explicit StaleAreas(int buffers) : stale_(static_cast<std::size_t>(buffers)) {}
  // A new size: every buffer misses all of width x height.
  void Reset(int width, int height);
  // The screen drew rect: every buffer misses it.
  void Drawn(const RECT& rect);
  // What buffer misses, after which it misses nothing.
  std::vector<RECT> Take(int buffer);

 private:
  std::vector<std::vector<RECT>> stale_;
};

// Copies rects of screen into pixels (stride pixels a row, the screen's
// size and pixel format).
void CopyRects(const Framebuffer& screen, const std::vector<RECT>& rects, std::uint32_t* pixels, int stride);
