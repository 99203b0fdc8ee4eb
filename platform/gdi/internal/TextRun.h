// Drawing and measuring one line of text in a DC's font: shared by
// TextOut and DrawText.
#pragma once

#include "internal/FontEngine.h"
#include "internal/Records.h"

namespace gdi_internal {

// The DC's font, or null when no font file exists.
FontInstance* FontOfDc(const DcRecord& dc);
// The DC's font metrics, estimated when no font file exists.
FontMetrics MetricsOfDc(const DcRecord& dc);
// The width of count bytes of UTF-8 text.
int TextWidth(const DcRecord& dc, const char* text, int count);

// Draws a line with its cell's top-left corner at (x, y), logical
// coordinates, in the DC's colours and mode; clip (logical) narrows it
// further. underline is the byte offset of one character to underline,
// or -1.
// False when no font file exists (reported once for function).
bool DrawTextRun(const DcRecord& dc, int x, int y, const char* text, int count, const RECT* clip,
                 int underline, const char* function);

}  // namespace gdi_internal
