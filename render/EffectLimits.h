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

// A photo's effect frames are kept for the whole entry: eight a cycle for
// each effect the entry has, three bytes a pixel. So that they stay within
// EFFECT_FRAMES_BUDGET, a photo with effects is fitted to at most
// MaxPhotoPixelsForEffects(effects) pixels (a 1440x1080 picture keeps up
// to two effects at full size; with all six it is fitted to about
// 950x710); one without effects fills the screen.
constexpr std::int64_t EFFECT_FRAMES_BUDGET = std::int64_t{96} << 20;
constexpr int KEPT_FRAMES_PER_EFFECT = 8;
constexpr std::int64_t MaxPhotoPixelsForEffects(int effects) {
  return effects <= 0 ? 0 : EFFECT_FRAMES_BUDGET / (std::int64_t{effects} * KEPT_FRAMES_PER_EFFECT * 3);
}
