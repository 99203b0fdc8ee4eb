#include "render/EffectGeometry.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

// Edges nearer than this are pushed apart, one pixel each side at a time.
constexpr std::int64_t MIN_SPAN = 10;

void Spread(std::int64_t& low, std::int64_t& high) {
  while (std::llabs(low - high) < MIN_SPAN) {
    if (low > high) {
      ++low;
      --high;
    } else {
      --low;
      ++high;
    }
  }
}

}  // namespace

FrameGeometry ComputeFrameGeometry(int frame, std::int32_t width, std::int32_t height) {
  FrameGeometry g;
  g.Width = width;
  g.Height = height;
  // 64 bits: width + 1 must not overflow for the widest header.
  const std::int64_t w = width;
  const std::int64_t h = height;
  // Frame 9 takes one column less than the whole width, and b carries the
  // extra 1; the height takes the whole height and d carries none.
  g.A = frame == 9 ? w - 1 : (frame - 1) * (w / 8);
  g.B = w - g.A + 1;
  Spread(g.A, g.B);
  g.ScaleX = static_cast<double>(w) / static_cast<double>(g.B - g.A);
  g.C = frame == 9 ? h : (frame - 1) * (h / 8);
  g.D = h - g.C;
  Spread(g.C, g.D);
  g.ScaleY = static_cast<double>(h) / static_cast<double>(g.D - g.C);
  g.HalfWidth = width / 2;
  g.HalfHeight = height / 2;
  return g;
}

std::int64_t RoundHalfEven(std::int64_t numerator, std::int64_t denominator) {
  if (denominator < 0) {
    numerator = -numerator;
    denominator = -denominator;
  }
  std::int64_t quotient = 0;
  std::int64_t remainder = 0;
  if (numerator >= INT32_MIN && numerator <= INT32_MAX && denominator <= INT32_MAX) {
    // Ordinary pictures: the much quicker 32-bit division.
    const auto n = static_cast<std::int32_t>(numerator);
    const auto d = static_cast<std::int32_t>(denominator);
    quotient = n / d;
    remainder = n % d;
  } else {
    quotient = numerator / denominator;
    remainder = numerator % denominator;
  }
  if (remainder < 0) {  // floor, not truncation
    --quotient;
    remainder += denominator;
  }
  const std::int64_t twice = 2 * remainder;
  if (twice > denominator || (twice == denominator && quotient % 2 != 0)) ++quotient;
  return quotient;
}

std::int32_t ScaledSource(std::int32_t half, std::int32_t x, std::int32_t size, std::int64_t nearEdge,
                          std::int64_t farEdge) {
  if (size < 1 || farEdge == nearEdge) return 0;
  const std::int64_t offset = RoundHalfEven((static_cast<std::int64_t>(half) - x) * size, farEdge - nearEdge);
  const std::int64_t source = static_cast<std::int64_t>(half) - offset;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(source, 0, static_cast<std::int64_t>(size) + 1));
}
