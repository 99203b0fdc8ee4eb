// The scale the program's own windows are drawn at: dialog units,
// frames, captions, bevels, focus rectangles, carets and icons are that
// many times as large, and their text is drawn by the font engine at
// that many times the size. InitPlatform sets it from the backend
// (GLIMMER_SCALE, Xft.dpi, the display's height); ResetUser puts it back
// to 1. What a show draws is not scaled: it uses the stock fonts and the
// screen's pixels.
#pragma once

#include "platform/kernel/WinTypes.h"

int UiScale();
// Tests: scale from 1 to 4.
void SetUiScale(int scale);

// pixels of a window drawn at scale 1, at the scale of the moment.
inline int UiPixels(int pixels) { return pixels * UiScale(); }

// The System font at the scale of the moment: the stock SYSTEM_FONT at
// scale 1, else a font of the same face that many times as high. It lives
// as long as the program.
HFONT UiSystemFont();
