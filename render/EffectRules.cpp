/*
 * Computes the pixels that one pass position gives a frame, by copying source pixels or background
 * onto the position and its three mirror images. ApplyPixelRule works out the source coordinates
 * and an out flag for its effect, and its copy lambda passes each of the four writes to
 * CopyEffectPixel. Coordinates count from 1.
 */
#include "render/EffectRules.h"

#include "render/EffectId.h"
#include "render/Random.h"

#include <algorithm>
#include <cstdlib>

namespace {

bool Outside(std::int64_t v, std::int32_t size) { return v < 1 || v > size; }

// DropOut's source rows can lie far outside the picture; any such row is
// background, so it is kept just outside.
std::int32_t Row32(std::int64_t row, std::int32_t height) {
  // With height 100, row 250 becomes 101 and row -7 becomes 0, both still outside, so the narrowed
  // row agrees with the out flag.
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(row, 0, static_cast<std::int64_t>(height) + 1));
}

}  // namespace

// The order of the copies counts where they meet: with width 5, column 3 is its own mirror, and
// the later copy stays.
void ApplyPixelRule(int effect, const FrameInput& input, std::uint8_t* frame, std::int32_t x, std::int32_t y) {
  const PixelLayout& layout = input.Layout;
  const FrameGeometry& g = input.Geometry;
  const std::int32_t w = layout.Width;
  const std::int32_t h = layout.Height;
  const std::int32_t mx = w - x + 1;
  const std::int32_t my = h - y + 1;
  auto copy = [&](std::int32_t fromColumn, std::int32_t fromRow, std::int32_t toColumn, std::int32_t toRow, bool out) {
    CopyEffectPixel(layout, input.ImageBits, frame, fromColumn, fromRow, toColumn, toRow, out);
  };
  switch (effect) {
    case Twirl: {
      const std::int32_t sx = SourceColumn(g, x);
      const std::int32_t msx = w - sx + 1;
      // One flag serves all four copies, since the mirror of an outside column is outside too: 0
      // becomes w + 1.
      const bool out = Outside(sx, w);
      copy(sx, y, x, y, out);
      copy(msx, y, mx, y, out);
      copy(msx, my, mx, my, out);
      copy(sx, my, x, my, out);
      break;
    }
    case Flip: {
      const std::int32_t sy = SourceRow(g, y);
      const std::int32_t msy = h - sy + 1;
      const bool out = Outside(sy, h);
      copy(x, sy, x, y, out);
      copy(mx, sy, mx, y, out);
      copy(mx, msy, mx, my, out);
      copy(x, msy, x, my, out);
      break;
    }
    case Invert: {
      const std::int32_t sx = SourceColumn(g, x);
      const std::int32_t sy = SourceRow(g, y);
      const std::int32_t msx = w - sx + 1;
      const std::int32_t msy = h - sy + 1;
      const bool out = Outside(sx, w) || Outside(sy, h);
      copy(sx, sy, x, y, out);
      copy(msx, sy, mx, y, out);
      copy(msx, msy, mx, my, out);
      copy(sx, msy, x, my, out);
      break;
    }
    case FadeOut: {
      // One draw decides all four pixels, so they stay or go together.
      const bool out = input.Frame >= Random(9);
      copy(x, y, x, y, out);
      copy(x, my, x, my, out);
      copy(mx, y, mx, y, out);
      copy(mx, my, mx, my, out);
      break;
    }
    case Wipe: {
      const std::int64_t k = WipeEdge(input.Frame, w);
      const bool last = input.Frame == 9;
      const bool leftOut = x < k || last;
      copy(x, y, x, y, leftOut);
      copy(x, my, x, my, leftOut);
      // x > w - k means mx <= k, so the edge runs on through the right half: with width 70, frame
      // 5 has k 40, and right columns up to 40 go. Below width 7 k stays 0, and only last clears
      // the picture.
      const bool rightOut = x > w - k || last;
      copy(mx, y, mx, y, rightOut);
      copy(mx, my, mx, my, rightOut);
      break;
    }
    case DropOut: {
      const std::int64_t lower = y + g.C;
      const bool lowerOut = Outside(lower, h);
      copy(x, Row32(lower, h), x, y, lowerOut);
      copy(mx, Row32(lower, h), mx, y, lowerOut);
      const std::int64_t upper = std::llabs(g.C) + my;
      const bool upperOut = Outside(upper, h);
      copy(x, Row32(upper, h), x, my, upperOut);
      copy(mx, Row32(upper, h), mx, my, upperOut);
      break;
    }
    default:
      break;
  }
}
