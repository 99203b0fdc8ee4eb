// Where a DC's drawing lands: a surface (a bitmap or the screen), the
// position of the DC's origin on it, and the rectangles it may change.
// Every drawing operation builds one of these first, so clipping, the
// window's current place and the screen's dirty marks are handled here.
#pragma once

#include "internal/Records.h"

#include <vector>

namespace gdi_internal {

struct Target {
  SurfaceView View;
  POINT Origin;             // surface position of the DC's logical (0, 0)
  std::vector<RECT> Clips;  // surface coordinates, inside the surface, disjoint
  bool Screen = false;
};

// What dc draws into now; false when it has nowhere to draw (its window is
// gone or its bitmap is). On the screen, the areas owed to pictures the
// display holds (Framebuffer::Owe) within the target's rectangles are
// written into its memory first, so drawing starts from what shows; a
// caller that knows the one rectangle it touches asks for settleAll false
// and calls SettleBeforeDrawing with it, and one that only asks for the
// rectangles settles nothing.
bool MakeTarget(const DcRecord& dc, Target* target, bool settleAll = true);
void SettleBeforeDrawing(const Target& target, const RECT& rect);
// For a caller that writes every pixel of rect within the target's
// rectangles: what is owed there is forgotten, not written first.
void ForgetBeforeOverwriting(const Target& target, const RECT& rect);
// What dc reads from: its bitmap (perhaps packed: read its rows with
// ReadRow), or the whole screen for a display DC (every owed area
// settled), and the surface position of its logical (0, 0).
bool MakeSource(const DcRecord& dc, SurfaceView* view, POINT* origin);

// The pixel that color gives in dc: PALETTEINDEX through the DC's palette,
// black or white on a monochrome surface.
Pixel ResolveColor(const DcRecord& dc, COLORREF color, bool mono);
// Entry index of a palette, or of the DC's palette; entry 0 for an index
// beyond it, black for an empty palette or a bad handle.
COLORREF PaletteColor(HPALETTE palette, unsigned index);
COLORREF PaletteEntryColor(const DcRecord& dc, unsigned index);

// Notes that surface rectangle rect was drawn (the screen's dirty marks).
void MarkDrawn(const Target& target, const RECT& rect);

// The window layer's answer for a display DC (DisplayDC.cpp).
bool DisplayGeometry(HWND window, bool clientArea, POINT* origin, std::vector<RECT>* rects);

}  // namespace gdi_internal
