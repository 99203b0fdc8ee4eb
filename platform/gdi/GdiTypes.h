// Small types shared by the GDI headers.
#pragma once

#include "platform/kernel/WinTypes.h"

struct SIZE {
  int cx = 0;
  int cy = 0;
  friend bool operator==(const SIZE&, const SIZE&) = default;
};

// What colour queries answer for a point outside what can be read.
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;
