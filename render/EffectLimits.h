// The sizes the effect cycles are built on: the most pixels a bitmap may
// have and still be animated, the most any picture's frames are computed
// for, the frames of a cycle, and the rows of the frame table (six
// effects and the active row).
#pragma once

#include <cstdint>

constexpr std::int32_t MAX_IMAGE_PIXELS = 311000;
// A photo is fitted to the screen, not to MAX_IMAGE_PIXELS: its frames
// may be as large as the largest screen a surface can hold.
constexpr std::int64_t MAX_EFFECT_PIXELS = std::int64_t{1} << 25;
constexpr int FRAMES_PER_CYCLE = 16;
constexpr int EFFECT_ROWS = 6;
constexpr int ACTIVE_ROW = 7;
