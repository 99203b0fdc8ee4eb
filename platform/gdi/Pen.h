// Pens for lines and rectangle outlines.
#pragma once

#include "platform/kernel/WinTypes.h"

constexpr int PS_SOLID = 0;
constexpr int PS_DASH = 1;
constexpr int PS_DOT = 2;
constexpr int PS_DASHDOT = 3;
constexpr int PS_DASHDOTDOT = 4;
constexpr int PS_NULL = 5;
constexpr int PS_INSIDEFRAME = 6;

struct LOGPEN {
  UINT lopnStyle = PS_SOLID;
  POINT lopnWidth;  // x is the width; 0 means one pixel
  COLORREF lopnColor = 0;
};

// Every style but PS_NULL draws solid. Widths above 1 draw a square of
// that size at each point of a line, and a frame that thick inside a
// rectangle.
HPEN CreatePen(int style, int width, COLORREF color);
HPEN CreatePenIndirect(const LOGPEN* pen);
