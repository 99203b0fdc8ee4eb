// Error-diffusion dithering of a floating-point image to a fixed palette.
#pragma once

#include "resources/picture/DuskScene.h"

#include <cstdint>
#include <vector>

// Floyd-Steinberg with serpentine rows; the result holds one palette index
// a pixel, top row first. Deterministic for a given input.
std::vector<std::uint8_t> DitherToPalette(const std::vector<Rgb>& image, int width, int height,
                                          const Palette& palette);
