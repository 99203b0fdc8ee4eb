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
// each effect the entry has, three bytes a pixel, and while they are
// computed each effect also has a buffer of the picture's size. So that
// all of it stays within EffectFramesBudget (24 bytes a pixel of the
// screen, at least 60 MB: the frames of a larger screen may take more),
// a photo with effects is fitted to at most MaxPhotoPixelsForEffects
// pixels. On a 1920x1080 screen a 1440x1080 picture keeps one effect at
// full size, and with all six it is fitted to about 720x540; on a
// 3840x2160 screen one effect keeps 2880x2160. One without effects fills
// the screen.
constexpr int FRAME_COPIES_PER_EFFECT = 8 + 1;
constexpr std::int64_t EffectFramesBudget(std::int64_t screenPixels) {
  const std::int64_t least = std::int64_t{60} << 20;
  return screenPixels * 24 > least ? screenPixels * 24 : least;
}
constexpr std::int64_t MaxPhotoPixelsForEffects(int effects, std::int64_t screenPixels) {
  return effects <= 0 ? 0
                      : EffectFramesBudget(screenPixels) / (std::int64_t{effects} * FRAME_COPIES_PER_EFFECT * 3);
}
