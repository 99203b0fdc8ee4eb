// Display DCs: drawing into the screen framebuffer on behalf of windows.
// The window layer installs the geometry provider and builds GetDC,
// GetWindowDC, BeginPaint and ReleaseDC on these calls; program code uses
// those and never this header.
#pragma once

#include "platform/kernel/WinTypes.h"

#include <functional>
#include <vector>

// Answers, for a window, where its DC's (0, 0) lies on the screen (the
// window's top-left corner, or its client area's with clientArea) and
// which screen rectangles it may draw into: the area minus what lies
// under windows above it, or nothing while it is hidden. The rectangles
// must not overlap (an inverting operation would undo itself); GDI clips
// them to the screen. Returns false
// when the window no longer exists. GDI asks at every drawing operation,
// so drawing follows the windows as they move and are covered.
using DisplayGeometryProvider = std::function<bool(HWND window, bool clientArea, POINT* origin,
                                                   std::vector<RECT>* visibleScreenRects)>;

void SetDisplayGeometryProvider(DisplayGeometryProvider provider);

// A DC that draws into window (clipped as the provider says), or into the
// whole screen for a null window. Starts with the default objects: black
// pen, white brush, the System font, the default palette, black text on
// an opaque white background.
HDC CreateDisplayDC(HWND window, bool clientArea);
// Frees a DC made by CreateDisplayDC; FALSE for any other handle.
BOOL ReleaseDisplayDC(HDC dc);
