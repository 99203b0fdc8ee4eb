// The sizes the effect cycles are built on: the most pixels a picture may
// have and still be animated, the frames of a cycle, and the rows of the
// frame table (six effects and the active row).
#pragma once

#include <cstdint>

constexpr std::int32_t MAX_IMAGE_PIXELS = 311000;
constexpr int FRAMES_PER_CYCLE = 16;
constexpr int EFFECT_ROWS = 6;
constexpr int ACTIVE_ROW = 7;
