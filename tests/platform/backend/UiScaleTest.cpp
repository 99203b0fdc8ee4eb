// The rule that chooses the scale of the program's own windows, and the
// reading of its two settings.
#include "platform/backend/UiScale.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// The facts are filled by position: the scale asked for, the Xft dpi, then the display's height in
// lines, with 0 when no height is known.
struct ScaleCase {
  const char* Why;
  UiScaleFacts Facts;
  int Expected;
};

TEST(UiScaleTest, TheAskedScaleWinsThenXftDpiThenATallDisplay) {
  // A known dpi is divided by 96 and rounded to the nearest whole number, then held between 1 and
  // 4: 143 gives 1.49 and so 1, 144 gives 1.5 and so 2, 1000 gives 10.4 and so 4. The height
  // matters only without a dpi, which is why 96 dpi on 2160 lines stays at 1.
  const ScaleCase cases[] = {
      {"nothing known", {std::nullopt, std::nullopt, 0}, 1},
      {"a 1080-line display", {std::nullopt, std::nullopt, 1080}, 1},
      {"one line short of 2160", {std::nullopt, std::nullopt, 2159}, 1},
      {"a 2160-line display", {std::nullopt, std::nullopt, 2160}, 2},
      {"96 dpi on a tall display", {std::nullopt, 96, 2160}, 1},
      {"143 dpi rounds down", {std::nullopt, 143, 1080}, 1},
      {"144 dpi rounds up", {std::nullopt, 144, 1080}, 2},
      {"192 dpi", {std::nullopt, 192, 1080}, 2},
      {"288 dpi", {std::nullopt, 288, 1080}, 3},
      {"1000 dpi is held at the largest", {std::nullopt, 1000, 1080}, 4},
      {"48 dpi is held at the smallest", {std::nullopt, 48, 2160}, 1},
      {"asked 1 on a 192-dpi tall display", {1, 192, 2160}, 1},
      {"asked 3 without a display", {3, std::nullopt, 0}, 3},
  };
  for (const ScaleCase& c : cases) EXPECT_EQ(ChooseUiScale(c.Facts), c.Expected) << c.Why;
}

// The text must be exactly one digit; a space before it is not skipped.
TEST(UiScaleTest, OnlyAWholeNumberFromOneToFourIsAScale) {
  const std::pair<const char*, std::optional<int>> cases[] = {
      {"1", 1}, {"4", 4}, {"0", std::nullopt}, {"5", std::nullopt}, {"2.0", std::nullopt},
      {" 2", std::nullopt}, {"", std::nullopt}, {"x", std::nullopt}, {"22", std::nullopt},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(ParseUiScale(text), expected) << '"' << text << '"';
}

TEST(UiScaleTest, XftDpiIsFoundAmongTheResourcesOfTheDisplay) {
  // The name must start its line and be followed directly by the colon, which rules out
  // "xterm*Xft.dpi" and "Xft.dpis". A fraction is rounded, 120.6 to 121, and the last line needs
  // no line end.
  const std::pair<const char*, std::optional<int>> cases[] = {
      {"Xft.dpi:\t192\n", 192},
      {"Xcursor.size:\t24\nXft.antialias:\t1\nXft.dpi:\t144\nXft.hinting:\t1\n", 144},
      {"Xft.dpi: 120.6", 121},
      {"Xft.dpis:\t192\n", std::nullopt},
      {"xterm*Xft.dpi:\t192\n", std::nullopt},
      {"Xft.dpi:\tlarge\n", std::nullopt},
      {"Xft.dpi:\t-96\n", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(FindXftDpi(text), expected) << '"' << text << '"';
}

}  // namespace
