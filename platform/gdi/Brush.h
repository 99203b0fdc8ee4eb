// Brushes: solid colours (RGB, PALETTEINDEX or PALETTERGB) and the null
// brush.
#pragma once

#include "platform/kernel/WinTypes.h"

constexpr UINT BS_SOLID = 0;
constexpr UINT BS_NULL = 1;
constexpr UINT BS_HOLLOW = BS_NULL;

struct LOGBRUSH {
  UINT lbStyle = BS_SOLID;
  COLORREF lbColor = 0;
  int lbHatch = 0;
};

// A PALETTEINDEX colour is looked up in the palette of the DC the brush
// paints in, at the time it paints.
HBRUSH CreateSolidBrush(COLORREF color);
// BS_SOLID and BS_NULL only.
HBRUSH CreateBrushIndirect(const LOGBRUSH* brush);
