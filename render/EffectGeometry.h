// The geometry of one effect frame: where the edges of the scaled image
// lie on each axis, the scales that follow from them, and the source
// column or row that a destination takes. Pure arithmetic.
#pragma once

#include <cstdint>

// Frame f (2 to 9) of an image of width x height pixels. a and b are the
// left and right edges of the scaled image, c and d the lower and upper
// ones: they close in by an eighth of the size per frame, never come
// nearer than 10 pixels, and cross after frame 5, which mirrors the image.
struct FrameGeometry {
  std::int64_t A = 0;
  std::int64_t B = 0;
  std::int64_t C = 0;
  std::int64_t D = 0;
  std::int32_t HalfWidth = 0;
  std::int32_t HalfHeight = 0;
  double ScaleX = 0;  // Width / (B - A)
  double ScaleY = 0;  // Height / (D - C)
  std::int32_t Width = 0;
  std::int32_t Height = 0;
};

FrameGeometry ComputeFrameGeometry(int frame, std::int32_t width, std::int32_t height);

// numerator / denominator rounded to the nearest integer, an exact half to
// the even one. Exact: the scales are ratios of whole numbers, so the
// products the frames round are computed as fractions, never as reals.
std::int64_t RoundHalfEven(std::int64_t numerator, std::int64_t denominator);

// The source column of destination column x: half - R((half - x) * scale)
// with scale = size / (far - near), kept within 0 .. size + 1 (anything
// outside 1 .. size is outside the image, however far).
std::int32_t ScaledSource(std::int32_t half, std::int32_t x, std::int32_t size, std::int64_t nearEdge,
                          std::int64_t farEdge);
inline std::int32_t SourceColumn(const FrameGeometry& g, std::int32_t x) {
  return ScaledSource(g.HalfWidth, x, g.Width, g.A, g.B);
}
inline std::int32_t SourceRow(const FrameGeometry& g, std::int32_t y) {
  return ScaledSource(g.HalfHeight, y, g.Height, g.C, g.D);
}
