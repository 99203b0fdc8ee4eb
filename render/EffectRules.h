// The six pixel rules of the effect frames, applied at one position of
// the quarter pass: each position writes its four mirror images. This is
// the definition of a frame, and it is how frames of a bitmap that was
// not read whole are computed; EffectRows gives the same frames a row at
// a time.
#pragma once

#include "render/EffectGeometry.h"
#include "render/EffectPixels.h"

#include <cstdint>

// What one frame is computed from.
struct FrameInput {
  const PixelLayout& Layout;
  const std::uint8_t* ImageBits;
  const FrameGeometry& Geometry;
  int Frame;  // 2 to 9
};

// Applies the rule of effect (1 to 6) at position (x, y) of the pass,
// x from 1 to HalfWidth + 1 and y from 1 to HalfHeight + 1, into frame.
// FadeOut draws one Random(9) per position.
void ApplyPixelRule(int effect, const FrameInput& input, std::uint8_t* frame, std::int32_t x, std::int32_t y);

// Wipe's edge in frame f: a seventh of the width further on each frame.
inline std::int64_t WipeEdge(int frame, std::int32_t width) {
  return static_cast<std::int64_t>(frame - 1) * (width / 7);
}
