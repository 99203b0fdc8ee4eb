// The parsed entry being shown or edited. Its default values are the
// start values the program gives it once before the first pass.
#pragma once

#include <cstdint>
#include <string>

struct BackColorValue {
  std::int16_t Red = 192;
  std::int16_t Green = 192;
  std::int16_t Blue = 192;
};

struct ShowSettings {
  std::string ImagePath;
  BackColorValue BackColor;
  std::int16_t Seconds = 0;
  std::int16_t DelayMs = 0;
  bool Flip = true;
  bool Twirl = true;
  bool Invert = true;
  bool Floating = false;
  bool Centered = false;
  bool LeftRight = false;
  bool FadeOut = false;
  bool Wipe = false;
  bool DropOut = false;
  bool IsMovie = false;
  std::int32_t Location = 0;
  bool UseBuiltInImage = false;
};

extern ShowSettings TheShowSettings;
