/*
 * Turns two texts, a requested scale and an X resource string, into numbers, and chooses one scale
 * from such numbers and the display's height. Nothing here reads the environment or the display,
 * so the caller gathers the facts first.
 */
#include "platform/backend/UiScale.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cmath>
#include <string>

namespace {

constexpr int LOGICAL_DPI = 96;
constexpr int TALL_DISPLAY = 2160;

std::string_view Trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

}  // namespace

int ChooseUiScale(const UiScaleFacts& facts) {
  // A request out of range is clamped, not ignored: 9 gives 4.
  if (facts.Asked) return std::clamp(*facts.Asked, MIN_UI_SCALE, MAX_UI_SCALE);
  if (facts.XftDpi && *facts.XftDpi > 0) {
    // Adding half of 96 before dividing rounds to the nearest: 144 gives 192 / 96 = 2, 143 gives
    // 1.
    const int scale = (*facts.XftDpi + LOGICAL_DPI / 2) / LOGICAL_DPI;
    return std::clamp(scale, MIN_UI_SCALE, MAX_UI_SCALE);
  }
  return facts.DisplayHeight >= TALL_DISPLAY ? 2 : 1;
}

std::optional<int> ParseUiScale(std::string_view text) {
  if (text.size() != 1 || text[0] < '0' + MIN_UI_SCALE || text[0] > '0' + MAX_UI_SCALE) return std::nullopt;
  return text[0] - '0';
}

std::optional<int> FindXftDpi(std::string_view resources) {
  constexpr std::string_view NAME = "Xft.dpi";
  while (!resources.empty()) {
    const std::size_t end = resources.find('\n');
    std::string_view line = Trim(resources.substr(0, end));
    resources = end == std::string_view::npos ? std::string_view() : resources.substr(end + 1);
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos || Trim(line.substr(0, colon)) != NAME) continue;
    const std::string value(Trim(line.substr(colon + 1)));
    // Desktops write it as a whole number or with a fraction ("144.5").
    char* rest = nullptr;
    const double dpi = std::strtod(value.c_str(), &rest);
    // The first matching line decides, even when its value is bad. Writing !(dpi > 0) also turns
    // away NaN, and the upper bound keeps the rounded value within int.
    if (rest == value.c_str() || *rest != 0 || !(dpi > 0) || dpi > 10000) return std::nullopt;
    return static_cast<int>(std::lround(dpi));
  }
  return std::nullopt;
}
