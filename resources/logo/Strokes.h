// Letters and symbols as strokes: polylines drawn with a round pen of a
// given radius. A pixel belongs to a stroke when its centre lies within
// the radius of one of the stroke's segments.
#pragma once

#include <cmath>
#include <vector>

struct StrokePoint {
  double X = 0;
  double Y = 0;
};

using Stroke = std::vector<StrokePoint>;

// An elliptical arc about (cx, cy) from angle `from` to `to` (degrees,
// counter-clockwise on the screen, 0 pointing right), as a polyline.
inline Stroke Arc(double cx, double cy, double rx, double ry, double from, double to) {
  Stroke arc;
  constexpr double PI = 3.14159265358979323846;
  const int steps = static_cast<int>(std::ceil(std::fabs(to - from) / 6.0)) + 1;
  for (int i = 0; i <= steps; ++i) {
    const double a = (from + (to - from) * i / steps) * PI / 180.0;
    arc.push_back({cx + rx * std::cos(a), cy - ry * std::sin(a)});
  }
  return arc;
}

inline double SegmentDistance(StrokePoint p, StrokePoint a, StrokePoint b) {
  const double dx = b.X - a.X;
  const double dy = b.Y - a.Y;
  const double length2 = dx * dx + dy * dy;
  double t = length2 > 0 ? ((p.X - a.X) * dx + (p.Y - a.Y) * dy) / length2 : 0;
  t = std::fmax(0.0, std::fmin(1.0, t));
  const double ex = a.X + t * dx - p.X;
  const double ey = a.Y + t * dy - p.Y;
  return std::sqrt(ex * ex + ey * ey);
}

// The distance from p to the nearest point of any of the strokes.
inline double StrokeDistance(StrokePoint p, const std::vector<Stroke>& strokes) {
  double best = 1e9;
  for (const Stroke& s : strokes) {
    if (s.size() == 1) best = std::fmin(best, SegmentDistance(p, s[0], s[0]));
    for (std::size_t i = 1; i < s.size(); ++i) best = std::fmin(best, SegmentDistance(p, s[i - 1], s[i]));
  }
  return best;
}
