#include "resources/logo/ProgramIcons.h"

#include "resources/logo/Strokes.h"

#include <cmath>
#include <functional>

namespace {

constexpr std::uint32_t CLEAR = 0x00000000;
constexpr std::uint32_t BLACK = 0xFF000000;
constexpr std::uint32_t NAVY = 0xFF000080;
constexpr std::uint32_t SILVER = 0xFFC0C0C0;
constexpr std::uint32_t GRAY = 0xFF808080;
constexpr std::uint32_t WHITE = 0xFFFFFFFF;
constexpr std::uint32_t YELLOW = 0xFFFFFF00;
constexpr std::uint32_t OLIVE = 0xFF808000;

// Paints every pixel whose centre the predicate accepts.
class IconCanvas {
 public:
  IconCanvas() : pixels_(PROGRAM_ICON_SIZE * PROGRAM_ICON_SIZE, CLEAR) {}
  void Paint(std::uint32_t colour, const std::function<bool(double, double)>& inside) {
    for (int y = 0; y < PROGRAM_ICON_SIZE; ++y) {
      for (int x = 0; x < PROGRAM_ICON_SIZE; ++x) {
        if (inside(x + 0.5, y + 0.5)) pixels_[static_cast<std::size_t>(y * PROGRAM_ICON_SIZE + x)] = colour;
      }
    }
  }
  void Box(std::uint32_t colour, int left, int top, int right, int bottom) {
    Paint(colour, [=](double x, double y) { return x > left && x < right && y > top && y < bottom; });
  }
  std::vector<std::uint32_t> Take() { return std::move(pixels_); }

 private:
  std::vector<std::uint32_t> pixels_;
};

bool InStar(double cx, double cy, double radius, double x, double y) {
  return std::sqrt(std::fabs(x - cx)) + std::sqrt(std::fabs(y - cy)) <= std::sqrt(radius);
}

}  // namespace

std::vector<std::uint32_t> DrawApplicationIcon() {
  IconCanvas icon;
  // The case with its shadow, the screen sunk into it, and the stand.
  icon.Box(BLACK, 2, 2, 31, 25);
  icon.Box(SILVER, 1, 1, 30, 24);
  icon.Box(WHITE, 1, 1, 30, 2);
  icon.Box(WHITE, 1, 1, 2, 24);
  icon.Box(GRAY, 4, 4, 27, 21);
  icon.Box(NAVY, 5, 5, 27, 21);
  icon.Box(BLACK, 9, 24, 23, 28);
  icon.Box(SILVER, 6, 27, 26, 31);
  icon.Box(GRAY, 6, 30, 26, 31);
  // The sparkle on the screen, and a smaller one beside it.
  icon.Paint(YELLOW, [](double x, double y) { return InStar(15.5, 12.5, 9, x, y); });
  icon.Paint(WHITE, [](double x, double y) { return InStar(15.5, 12.5, 3, x, y); });
  icon.Paint(YELLOW, [](double x, double y) { return InStar(23.5, 18.5, 3, x, y); });
  return icon.Take();
}

std::vector<std::uint32_t> DrawExclaimIcon() {
  IconCanvas icon;
  // A triangle with rounded corners: a black pen drawn round its outline,
  // yellow inside, with a darker rim along the bottom.
  const std::vector<Stroke> outline = {Stroke{{16, 3}, {29.5, 27.5}, {2.5, 27.5}, {16, 3}}};
  auto inTriangle = [](double x, double y) {
    const double halfWidth = (y - 3) / 24.5 * 13.5;
    return y >= 3 && y <= 27.5 && std::fabs(x - 16) <= halfWidth;
  };
  icon.Paint(BLACK, [&](double x, double y) {
    return inTriangle(x, y) || StrokeDistance({x, y}, outline) <= 1.5;
  });
  icon.Paint(YELLOW, [&](double x, double y) {
    return inTriangle(x, y) && y > 10.5 && StrokeDistance({x, y}, outline) > 1.5;
  });
  icon.Paint(OLIVE, [&](double x, double y) {
    const double d = StrokeDistance({x, y}, outline);
    return inTriangle(x, y) && d > 1.5 && d <= 2.5 && y > 24;
  });
  // The mark: a bar that narrows downwards, and its dot.
  const std::vector<Stroke> bar = {Stroke{{16, 11}, {16, 19}}};
  icon.Paint(BLACK, [&](double x, double y) {
    const double radius = 1.8 - (y - 11) * 0.08;
    return StrokeDistance({x, y}, bar) <= radius;
  });
  icon.Paint(BLACK, [](double x, double y) { return std::hypot(x - 16, y - 23) <= 1.6; });
  return icon.Take();
}
