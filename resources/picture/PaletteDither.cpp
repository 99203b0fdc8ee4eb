/*
 * Gives each pixel its nearest palette entry and passes the remaining error to neighbours not yet
 * visited. The working copy carries that error forward, so each choice depends on earlier ones and
 * the visiting order must match the spread directions.
 */
#include "resources/picture/PaletteDither.h"

#include <algorithm>
#include <cstddef>
#include <limits>

namespace {

std::uint8_t NearestIndex(const Palette& palette, Rgb c) {
  std::size_t best = 0;
  float bestDistance = std::numeric_limits<float>::max();
  for (std::size_t i = 0; i < palette.size(); ++i) {
    float dr = c.R - palette[i].R;
    float dg = c.G - palette[i].G;
    float db = c.B - palette[i].B;
    // Weighted towards green, as the eye is.
    float distance = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
    // Strictly less, so the lowest index wins a tie and a later duplicate colour is never chosen.
    if (distance < bestDistance) {
      bestDistance = distance;
      best = i;
    }
  }
  return static_cast<std::uint8_t>(best);
}

}  // namespace

std::vector<std::uint8_t> DitherToPalette(const std::vector<Rgb>& image, int width, int height,
                                          const Palette& palette) {
  std::vector<Rgb> work = image;
  std::vector<std::uint8_t> indices(work.size());
  // Error that would leave the image is dropped; y needs no lower check, since callers pass the
  // current row or the next.
  auto spread = [&](int x, int y, Rgb error, float weight) {
    if (x < 0 || x >= width || y >= height) {
      return;
    }
    Rgb& p = work[static_cast<std::size_t>(y) * width + x];
    p = {p.R + error.R * weight, p.G + error.G * weight, p.B + error.B * weight};
  };
  for (int y = 0; y < height; ++y) {
    bool leftToRight = y % 2 == 0;
    int step = leftToRight ? 1 : -1;
    for (int n = 0; n < width; ++n) {
      int x = leftToRight ? n : width - 1 - n;
      std::size_t at = static_cast<std::size_t>(y) * width + x;
      // Clamping first discards error beyond the displayable range, so it cannot pile up across
      // pixels.
      Rgb c = {std::clamp(work[at].R, 0.0f, 255.0f), std::clamp(work[at].G, 0.0f, 255.0f),
               std::clamp(work[at].B, 0.0f, 255.0f)};
      std::uint8_t index = NearestIndex(palette, c);
      indices[at] = index;
      Rgb error = {c.R - palette[index].R, c.G - palette[index].G, c.B - palette[index].B};
      // The weights add up to one: an error of 16 sends 7 ahead and 3, 5 and 1 to the row below,
      // mirrored when step is -1.
      spread(x + step, y, error, 7.0f / 16);
      spread(x - step, y + 1, error, 3.0f / 16);
      spread(x, y + 1, error, 5.0f / 16);
      spread(x + step, y + 1, error, 1.0f / 16);
    }
  }
  return indices;
}
