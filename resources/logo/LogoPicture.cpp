#include "resources/logo/LogoPicture.h"

#include "resources/logo/DibFile.h"
#include "resources/logo/Strokes.h"

#include <array>
#include <cmath>
#include <cstdlib>

namespace {

// Indices into the standard VGA palette (DibFile.h).
constexpr std::uint8_t BLACK = 0;
constexpr std::uint8_t OLIVE = 3;
constexpr std::uint8_t NAVY = 4;
constexpr std::uint8_t SILVER = 7;
constexpr std::uint8_t GRAY = 8;
constexpr std::uint8_t YELLOW = 11;
constexpr std::uint8_t BLUE = 12;
constexpr std::uint8_t AQUA = 14;
constexpr std::uint8_t WHITE = 15;

// The letters stand on BASELINE, lean right by SLANT pixels a row, and are
// drawn with a round pen of PEN_RADIUS.
constexpr double BASELINE = 31;
constexpr double SLANT = 0.18;
constexpr double PEN_RADIUS = 3.0;
constexpr double TEXT_LEFT = 46;

struct Star {
  double X;
  double Y;
  double Radius;
};

void Shift(Stroke& s, double dx) {
  for (StrokePoint& p : s) p.X += dx;
}

// The strokes of "Glimmer" in unslanted coordinates, and where the dot of
// the i goes (a sparkle instead of a dot).
std::vector<Stroke> LetterStrokes(StrokePoint* dotOfI) {
  std::vector<Stroke> strokes;
  double x = TEXT_LEFT;
  auto add = [&](Stroke s) {
    Shift(s, x);
    strokes.push_back(std::move(s));
  };
  // G: an open ring and its bar.
  add(Arc(13, 18, 10.5, 13, 38, 350));
  add({{15, 20.5}, {23.5, 20.5}});
  x += 28;
  // l
  add({{3, 5}, {3, BASELINE}});
  x += 10;
  // i
  add({{3, 17}, {3, BASELINE}});
  *dotOfI = {x + 3, 9};
  x += 10;
  // m, twice
  for (int twice = 0; twice < 2; ++twice) {
    add({{3, 17}, {3, BASELINE}});
    add(Arc(8.5, 22.5, 5.5, 5.5, 180, 0));
    add({{14, 22.5}, {14, BASELINE}});
    add(Arc(19.5, 22.5, 5.5, 5.5, 180, 0));
    add({{25, 22.5}, {25, BASELINE}});
    x += 32;
  }
  // e: the bar, then the bowl from its right end round to the lower right.
  add({{2, 24}, {17, 24}});
  add(Arc(9.5, 24, 7.5, 7, 0, 320));
  x += 23;
  // r
  add({{3, 17}, {3, BASELINE}});
  add(Arc(10, 24, 7, 7, 175, 60));
  return strokes;
}

// A four-pointed star: the region |dx|^½ + |dy|^½ ≤ radius^½.
bool InStar(const Star& star, double x, double y) {
  return std::sqrt(std::fabs(x - star.X)) + std::sqrt(std::fabs(y - star.Y)) <= std::sqrt(star.Radius);
}

class LogoCanvas {
 public:
  LogoCanvas() : pixels_(static_cast<std::size_t>(LOGO_WIDTH * LOGO_HEIGHT), SILVER) {}

  void DrawLetters(const std::vector<Stroke>& strokes) {
    auto inside = [&](double x, double y) {
      // Undo the slant: a row higher up is shifted further right.
      const double ux = x - (BASELINE - y) * SLANT;
      return StrokeDistance({ux, y}, strokes) <= PEN_RADIUS;
    };
    for (int y = 0; y < LOGO_HEIGHT; ++y) {
      for (int x = 0; x < LOGO_WIDTH; ++x) {
        const double cx = x + 0.5;
        const double cy = y + 0.5;
        std::uint8_t colour = SILVER;
        if (inside(cx, cy)) {
          if (!inside(cx - 1, cy - 1)) {
            colour = WHITE;  // lit from the upper left
          } else if (!inside(cx + 1, cy + 1)) {
            colour = NAVY;
          } else {
            colour = BodyColour(x, y);
          }
        } else if (inside(cx - 1, cy) || inside(cx + 1, cy) || inside(cx, cy - 1) || inside(cx, cy + 1)) {
          colour = NAVY;  // a thin outline keeps the letters crisp on grey
        } else if (inside(cx - 2, cy - 2)) {
          colour = GRAY;  // the drop shadow
        }
        if (colour != SILVER) At(x, y) = colour;
      }
    }
  }

  void DrawStar(const Star& star) {
    const int left = static_cast<int>(star.X - star.Radius) - 1;
    const int top = static_cast<int>(star.Y - star.Radius) - 1;
    const int size = static_cast<int>(2 * star.Radius) + 3;
    const Star core{star.X, star.Y, star.Radius * 0.35};
    for (int y = top; y < top + size; ++y) {
      for (int x = left; x < left + size; ++x) {
        if (x < 0 || y < 0 || x >= LOGO_WIDTH || y >= LOGO_HEIGHT) continue;
        const double cx = x + 0.5;
        const double cy = y + 0.5;
        if (InStar(core, cx, cy)) {
          At(x, y) = WHITE;
        } else if (InStar(star, cx, cy)) {
          At(x, y) = YELLOW;
        } else if (InStar({star.X, star.Y, star.Radius + 1.5}, cx, cy) && At(x, y) == SILVER) {
          At(x, y) = OLIVE;
        }
      }
    }
  }

  const std::vector<std::uint8_t>& Pixels() const { return pixels_; }

 private:
  // Aqua at the top of the letters, blue at their foot, and a band of the
  // two mixed in a checkerboard between.
  static std::uint8_t BodyColour(int x, int y) {
    if (y < 19) return AQUA;
    if (y < 23) return (x + y) % 2 == 0 ? AQUA : BLUE;
    return BLUE;
  }
  std::uint8_t& At(int x, int y) { return pixels_[static_cast<std::size_t>(y * LOGO_WIDTH + x)]; }

  std::vector<std::uint8_t> pixels_;
};

}  // namespace

std::vector<std::uint8_t> DrawLogoPixels() {
  StrokePoint dotOfI;
  const std::vector<Stroke> strokes = LetterStrokes(&dotOfI);
  LogoCanvas canvas;
  canvas.DrawLetters(strokes);
  // The emblem before the name, the sparkle over the i, and a few small
  // twinkles after it, all inside the part the dialog shows.
  canvas.DrawStar({22, 20, 15});
  canvas.DrawStar({dotOfI.X + (BASELINE - dotOfI.Y) * SLANT, dotOfI.Y, 6});
  const std::array<Star, 4> twinkles = {{{214, 11, 4}, {229, 25, 6}, {244, 9, 3}, {252, 30, 3}}};
  for (const Star& s : twinkles) canvas.DrawStar(s);
  return canvas.Pixels();
}

std::vector<std::uint8_t> MakeLogoBitmapFile() {
  return EncodeVgaBmp4(DrawLogoPixels(), LOGO_WIDTH, LOGO_HEIGHT);
}
