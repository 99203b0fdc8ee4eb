// The lines of text the show writes at the top left of the screen: why an
// entry's image cannot be shown (not found, too large) and warnings about
// it, in the System font over the entry's background.
#pragma once

#include "platform/kernel/WinTypes.h"
#include "show/ShowSession.h"

#include <string>
#include <vector>

struct ShowMessageLine {
  int Y = 0;
  std::string Text;
};

// The warning and error lines for the loaded image, in drawing order.
std::vector<ShowMessageLine> ShowMessageLines(const LoadedImage& image);

// Writes those lines at x = 0 in the System font with dc's text colours.
// Nothing is erased: the lines stay until the next clearing.
void DrawMessages(const LoadedImage& image, HDC dc);
