// The emulated screen: one true-colour framebuffer, owned by the backend,
// that GDI draws into and a display backend shows. It records the
// rectangles drawn since they were last shown, so a backend copies only
// what changed.
#pragma once

#include "platform/kernel/WinTypes.h"

#include <cstdint>
#include <vector>

class Framebuffer {
 public:
  Framebuffer(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }
  // Pixels as 0x00RRGGBB, rows top to bottom, Width() pixels a row.
  std::uint32_t* Row(int y) { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
  const std::uint32_t* Row(int y) const {
    return pixels_.data() + static_cast<std::size_t>(y) * width_;
  }
  std::uint32_t Pixel(int x, int y) const { return Row(y)[x]; }
  const std::vector<std::uint32_t>& Pixels() const { return pixels_; }

  // Changes the size; the content becomes black and all of it dirty.
  void Resize(int width, int height);
  // Notes that rect (clipped to the screen) was drawn.
  void MarkDirty(const RECT& rect);
  bool HasDirty() const { return !dirty_.empty(); }
  // The rectangles drawn since the last call, merged when they overlap much.
  std::vector<RECT> TakeDirty();

 private:
  int width_;
  int height_;
  std::vector<std::uint32_t> pixels_;
  std::vector<RECT> dirty_;
};

// The one screen of the program.
Framebuffer& ScreenFramebuffer();
