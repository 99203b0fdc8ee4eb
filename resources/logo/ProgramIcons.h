// The program's two icons, 32 by 32 pixels as 0xAARRGGBB words, top row
// first; alpha is 0 (transparent) or 0xFF, as an icon's mask allows.
//   "A"        the application icon: a monitor whose screen shows the
//              sparkle of the logo
//   "exclaim"  a yellow warning triangle with an exclamation mark
#pragma once

#include <cstdint>
#include <vector>

inline constexpr int PROGRAM_ICON_SIZE = 32;

std::vector<std::uint32_t> DrawApplicationIcon();
std::vector<std::uint32_t> DrawExclaimIcon();
