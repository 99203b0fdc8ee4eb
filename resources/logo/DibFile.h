// A 4-bit BMP file in the sixteen colours of the standard VGA palette, the
// palette of Windows 3.1's 16-colour displays: 0 black, 1 maroon, 2 green,
// 3 olive, 4 navy, 5 purple, 6 teal, 7 silver (192, 192, 192), 8 grey
// (128, 128, 128), 9 red, 10 lime, 11 yellow, 12 blue, 13 fuchsia, 14 aqua,
// 15 white.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

struct VgaColour {
  std::uint8_t R;
  std::uint8_t G;
  std::uint8_t B;
};

inline constexpr std::array<VgaColour, 16> VGA_PALETTE = {{
    {0, 0, 0}, {128, 0, 0}, {0, 128, 0}, {128, 128, 0},
    {0, 0, 128}, {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
    {128, 128, 128}, {255, 0, 0}, {0, 255, 0}, {255, 255, 0},
    {0, 0, 255}, {255, 0, 255}, {0, 255, 255}, {255, 255, 255},
}};

// indices: one palette index (0 to 15) a pixel, top row first. The file is
// bottom-up with rows padded to four bytes, as Windows writes them.
std::vector<std::uint8_t> EncodeVgaBmp4(const std::vector<std::uint8_t>& indices, int width, int height);
