// The maker's logo "LogoBitmap": the name Glimmer in bevelled blue letters
// with a sparkle for the dot of the i, on the dialog's light grey, drawn
// in the sixteen colours of the standard VGA palette. The configuration
// dialog shows it one to one in a control narrower than the picture, so
// everything of the design lies in its first LOGO_VISIBLE_WIDTH columns.
#pragma once

#include <cstdint>
#include <vector>

inline constexpr int LOGO_WIDTH = 335;
inline constexpr int LOGO_HEIGHT = 40;
inline constexpr int LOGO_VISIBLE_WIDTH = 260;

// The palette index of every pixel, top row first.
std::vector<std::uint8_t> DrawLogoPixels();
// A whole 4-bit BMP file (bottom-up, BI_RGB, 16 colours) of the logo.
std::vector<std::uint8_t> MakeLogoBitmapFile();
