// The screen's pixel format, in one place. Every surface (the screen and
// every bitmap) holds 32-bit 0x00RRGGBB pixels; a monochrome bitmap holds
// only black and white ones. An emulated 8-bit display would change this
// file and the colour resolution of Target.cpp.
#pragma once

#include "platform/kernel/WinTypes.h"

#include <cstdint>

namespace gdi_internal {

using Pixel = std::uint32_t;

constexpr int SCREEN_BITS_PIXEL = 32;
constexpr Pixel PIXEL_BLACK = 0x000000;
constexpr Pixel PIXEL_WHITE = 0xFFFFFF;

constexpr Pixel PixelFromRgb(BYTE r, BYTE g, BYTE b) {
  return (static_cast<Pixel>(r) << 16) | (static_cast<Pixel>(g) << 8) | b;
}
constexpr Pixel PixelFromColor(COLORREF color) {
  return PixelFromRgb(GetRValue(color), GetGValue(color), GetBValue(color));
}
constexpr COLORREF ColorFromPixel(Pixel p) {
  return RGB(static_cast<BYTE>(p >> 16), static_cast<BYTE>(p >> 8), static_cast<BYTE>(p));
}
// The monochrome pixel nearest to a colour, by brightness.
constexpr Pixel MonoFromPixel(Pixel p) {
  const unsigned sum = ((p >> 16) & 0xFF) * 30 + ((p >> 8) & 0xFF) * 59 + (p & 0xFF) * 11;
  return sum >= 128 * 100 ? PIXEL_WHITE : PIXEL_BLACK;
}

}  // namespace gdi_internal
