// The frame geometry: the edges after the spreading step, the scales,
// and the rounding of the scaled distance, ties to even.
#include "render/EffectGeometry.h"

#include <gtest/gtest.h>

namespace {

TEST(EffectGeometryTest, EdgesCloseInSpreadAndCross) {
  struct Case {
    int Frame;
    std::int32_t Width, Height;
    std::int64_t A, B, C, D;
    double ScaleX, ScaleY;
  };
  const Case cases[] = {
      {2, 100, 192, 12, 89, 24, 168, 100.0 / 77, 192.0 / 144},
      {5, 100, 192, 45, 56, 91, 101, 100.0 / 11, 19.2},   // both spread to 10 or more
      {6, 100, 192, 60, 41, 120, 72, -100.0 / 19, -4.0},  // crossed: mirrored
      {9, 100, 192, 99, 2, 192, 0, -100.0 / 97, -1.0},    // one column less; the whole height
      {2, 100, 8, 12, 89, -1, 9, 100.0 / 77, 0.8},        // a height of 8 spreads below row 1
      {9, 1, 1, -4, 6, 6, -5, 0.1, -1.0 / 11},
  };
  for (const Case& c : cases) {
    const FrameGeometry g = ComputeFrameGeometry(c.Frame, c.Width, c.Height);
    const std::string at = "frame " + std::to_string(c.Frame) + " of " + std::to_string(c.Width) + "x" +
                           std::to_string(c.Height);
    EXPECT_EQ(g.A, c.A) << at;
    EXPECT_EQ(g.B, c.B) << at;
    EXPECT_EQ(g.C, c.C) << at;
    EXPECT_EQ(g.D, c.D) << at;
    EXPECT_DOUBLE_EQ(g.ScaleX, c.ScaleX) << at;
    EXPECT_DOUBLE_EQ(g.ScaleY, c.ScaleY) << at;
    EXPECT_EQ(g.HalfWidth, c.Width / 2) << at;
  }
}

TEST(EffectGeometryTest, RoundingTakesTheEvenNeighbourOfAnExactHalf) {
  struct Case {
    std::int64_t Numerator, Denominator, Rounded;
  };
  const Case cases[] = {
      {5, 2, 2},   {7, 2, 4},   {-5, 2, -2}, {-7, 2, -4}, {1, 2, 0},   {-1, 2, 0},
      {2, 3, 1},   {-2, 3, -1}, {1, 3, 0},   {5, -2, -2}, {-9, -2, 4}, {45, 1, 45},
      {500, 11, 45},  // 45.45...
      {600, 11, 55},  // 54.54...
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RoundHalfEven(c.Numerator, c.Denominator), c.Rounded) << c.Numerator << "/" << c.Denominator;
  }
}

TEST(EffectGeometryTest, SourceColumnsOfTheWorkedTwirlFrame) {
  // 100 wide, frame 5: scale 100 / 11 about column 50.
  const FrameGeometry g = ComputeFrameGeometry(5, 100, 80);
  EXPECT_EQ(SourceColumn(g, 45), 5);    // 50 - R(45.45)
  EXPECT_EQ(SourceColumn(g, 44), 0);    // 50 - R(54.55): outside, kept at 0
  EXPECT_EQ(SourceColumn(g, 51), 59);   // 50 + R(9.09)
  EXPECT_EQ(SourceColumn(g, 1), 0);
  // Frame 9 mirrors: column 2 takes 99, column 1 falls outside.
  const FrameGeometry last = ComputeFrameGeometry(9, 100, 80);
  EXPECT_EQ(SourceColumn(last, 2), 99);
  EXPECT_EQ(SourceColumn(last, 1), 101);
}

}  // namespace
