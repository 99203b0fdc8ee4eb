// The integer scale the program's own windows (dialogs, message boxes, the
// password prompt) are drawn at on a display of many pixels: what the user
// asked for (GLIMMER_SCALE), else what the desktop's Xft.dpi says
// (dpi / 96, rounded), else 2 on a display at least 2160 pixels high,
// else 1. A show is never scaled: it uses the screen's pixels.
#pragma once

#include <optional>
#include <string_view>

constexpr int MIN_UI_SCALE = 1;
constexpr int MAX_UI_SCALE = 4;

struct UiScaleFacts {
  std::optional<int> Asked;   // GLIMMER_SCALE
  std::optional<int> XftDpi;  // the X resource Xft.dpi
  int DisplayHeight = 0;      // the display's height in pixels; 0 unknown
};

int ChooseUiScale(const UiScaleFacts& facts);

// "1" to "4"; nullopt for anything else.
std::optional<int> ParseUiScale(std::string_view text);
// The Xft.dpi line of an X resource database string (as
// XResourceManagerString gives it, "name:\tvalue" lines); nullopt when it
// has none or its value is not a positive number.
std::optional<int> FindXftDpi(std::string_view resources);
