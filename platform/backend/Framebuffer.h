// The emulated screen: one true-colour framebuffer, owned by the backend,
// that GDI draws into and a display backend shows. It records the
// rectangles drawn since they were last shown, so a backend copies only
// what changed. Its pixels are its own, or memory a display backend lends
// it (the window's own surface), so that the screen is held only once.
#pragma once

#include "platform/kernel/WinTypes.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class Framebuffer {
 public:
  Framebuffer(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }
  // Pixels as 0x00RRGGBB, rows top to bottom, Stride() pixels from one
  // row to the next.
  std::uint32_t* Row(int y) { return pixels_ + static_cast<std::ptrdiff_t>(y) * stride_; }
  const std::uint32_t* Row(int y) const { return pixels_ + static_cast<std::ptrdiff_t>(y) * stride_; }
  int Stride() const { return stride_; }
  std::uint32_t Pixel(int x, int y) const { return Row(y)[x]; }
  // A copy of every pixel, rows top to bottom, Width() pixels a row.
  std::vector<std::uint32_t> Pixels() const;

  // Changes the size; the content becomes black and all of it dirty. The
  // pixels are the framebuffer's own again.
  void Resize(int width, int height);
  // Draws from now on into pixels (stride pixels a row, at least
  // Width() × Height() of the current size), which the caller keeps valid
  // until Resize or UseOwnMemory; the content is carried over.
  void UseMemory(std::uint32_t* pixels, int stride);
  // Takes lent memory as a new screen of width × height: black, and all
  // of it dirty, as Resize leaves it, with no memory of its own.
  void UseMemory(std::uint32_t* pixels, int width, int height, int stride);
  // Takes the content back into memory of the framebuffer's own (before
  // lent memory goes away).
  void UseOwnMemory();
  bool UsesLentMemory() const { return pixels_ != own_.data(); }
  // Notes that rect (clipped to the screen) was drawn.
  void MarkDirty(const RECT& rect);
  bool HasDirty() const { return !dirty_.empty(); }
  // The rectangles drawn since the last call, merged when they overlap much.
  std::vector<RECT> TakeDirty();

 private:
  int width_ = 0;
  int height_ = 0;
  int stride_ = 0;
  std::vector<std::uint32_t> own_;
  std::uint32_t* pixels_ = nullptr;
  std::vector<RECT> dirty_;
};

// Adds rect to a list of rectangles to be shown, folded into those it
// touches; a list grown long becomes the one rectangle around it all.
void AddDirtyRect(std::vector<RECT>& rects, const RECT& rect);

// The one screen of the program.
Framebuffer& ScreenFramebuffer();
