// The built-in picture's scene: a dusk sky over layered hills with a
// setting sun and the first stars. Rendered in floating point; the palette
// is made of ramps sampled from the same colour functions, so dithering to
// it stays close to the rendered colours.
#pragma once

#include <array>
#include <vector>

struct Rgb {
  float R = 0;
  float G = 0;
  float B = 0;
};

inline constexpr int PALETTE_SIZE = 256;
using Palette = std::array<Rgb, PALETTE_SIZE>;

// Row-major, top row first, components 0..255.
std::vector<Rgb> RenderDuskScene(int width, int height);
Palette DuskScenePalette();
