// A picture whose pixels never change while anyone holds it. The screen
// may show one without copying its pixels (Framebuffer::Owe), and a
// display backend may keep a copy of it on the display's side, sent once
// and copied there at every step.
#pragma once

#include <cstdint>
#include <memory>

struct SharedPicture {
  // Names these pixels: no other picture has the same serial, so a copy
  // kept by the display stays right for as long as the serial is seen.
  std::uint64_t Serial = 0;
  int Width = 0;
  int Height = 0;
  std::unique_ptr<std::uint32_t[]> Pixels;  // 0x00RRGGBB, Width a row
  const std::uint32_t* Row(int y) const { return Pixels.get() + static_cast<std::ptrdiff_t>(y) * Width; }
};
