#include "platform/user/SystemColors.h"

#include "platform/gdi/Brush.h"
#include "platform/gdi/Objects.h"

#include <array>

namespace {

constexpr std::array<COLORREF, SYSTEM_COLOR_COUNT> COLORS = {
    RGB(192, 192, 192),  // scroll bar
    RGB(0, 128, 128),    // desktop
    RGB(0, 0, 128),      // active caption
    RGB(255, 255, 255),  // inactive caption
    RGB(255, 255, 255),  // menu
    RGB(255, 255, 255),  // window
    RGB(0, 0, 0),        // window frame
    RGB(0, 0, 0),        // menu text
    RGB(0, 0, 0),        // window text
    RGB(255, 255, 255),  // caption text
    RGB(192, 192, 192),  // active border
    RGB(192, 192, 192),  // inactive border
    RGB(255, 255, 232),  // application workspace
    RGB(0, 0, 128),      // highlight
    RGB(255, 255, 255),  // highlight text
    RGB(192, 192, 192),  // button face
    RGB(128, 128, 128),  // button shadow
    RGB(128, 128, 128),  // grey text
    RGB(0, 0, 0),        // button text
    RGB(0, 0, 0),        // inactive caption text
    RGB(255, 255, 255),  // button highlight
};

}  // namespace

COLORREF GetSysColor(int index) {
  return index >= 0 && index < SYSTEM_COLOR_COUNT ? COLORS[static_cast<std::size_t>(index)] : 0;
}

HBRUSH GetSysColorBrush(int index) {
  static std::array<HBRUSH, SYSTEM_COLOR_COUNT> brushes{};
  if (index < 0 || index >= SYSTEM_COLOR_COUNT) return nullptr;
  HBRUSH& brush = brushes[static_cast<std::size_t>(index)];
  if (brush == nullptr || GetObjectType(brush) != OBJ_BRUSH) {
    brush = CreateSolidBrush(COLORS[static_cast<std::size_t>(index)]);
    SetObjectSystemOwned(brush);  // kept for the whole run, like a stock object
  }
  return brush;
}

HBRUSH ClassBackgroundBrush(HBRUSH classBrush) {
  const std::uintptr_t number = HandleNumber(classBrush);
  if (number >= 1 && number <= SYSTEM_COLOR_COUNT) return GetSysColorBrush(static_cast<int>(number) - 1);
  return classBrush;
}
