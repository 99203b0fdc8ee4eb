// Device contexts: memory DCs, object selection, saved states, clipping
// and the device's capabilities. Display DCs come from DisplayDC.h, which
// the window layer uses for GetDC and its kin.
#pragma once

#include "platform/kernel/WinTypes.h"

// A memory DC holding a 1x1 monochrome default bitmap until a bitmap is
// selected into it. dc may be null (the screen).
HDC CreateCompatibleDC(HDC dc);
// Memory DCs only; the objects selected into it are free to be deleted
// afterwards.
BOOL DeleteDC(HDC dc);

// Selects a pen, brush, font or bitmap and returns the one it replaces,
// or null on error. A bitmap goes into memory DCs only, and into one DC
// at a time. Palettes go through SelectPalette.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);

// Pushes the DC's selections, colours, modes, position and clipping;
// returns the new depth (1 for the first save), 0 on error.
int SaveDC(HDC dc);
// Pops back to save number savedDC, or with a negative value that many
// saves back (-1: the last one).
BOOL RestoreDC(HDC dc, int savedDC);

// Region kinds that clipping calls return.
constexpr int ERROR = 0;
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;
constexpr int COMPLEXREGION = 3;

// Narrows the DC's clipping to the rectangle (logical coordinates).
int IntersectClipRect(HDC dc, int left, int top, int right, int bottom);
// The DC's clipping rectangle in logical coordinates: the visible or
// surface bounds narrowed by IntersectClipRect.
int GetClipBox(HDC dc, RECT* rect);

// The window a display DC draws into; null for memory DCs and the screen.
HWND WindowFromDC(HDC dc);

// GetDeviceCaps indices and answers.
constexpr int DRIVERVERSION = 0;
constexpr int TECHNOLOGY = 2;
constexpr int HORZSIZE = 4;
constexpr int VERTSIZE = 6;
constexpr int HORZRES = 8;
constexpr int VERTRES = 10;
constexpr int BITSPIXEL = 12;
constexpr int PLANES = 14;
constexpr int NUMBRUSHES = 16;
constexpr int NUMPENS = 18;
constexpr int NUMFONTS = 22;
constexpr int NUMCOLORS = 24;
constexpr int RASTERCAPS = 38;
constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;
constexpr int SIZEPALETTE = 104;
constexpr int NUMRESERVED = 106;
constexpr int COLORRES = 108;

constexpr int DT_RASDISPLAY = 1;

constexpr int RC_BITBLT = 0x0001;
constexpr int RC_BITMAP64 = 0x0008;
constexpr int RC_DI_BITMAP = 0x0080;
constexpr int RC_PALETTE = 0x0100;
constexpr int RC_DIBTODEV = 0x0200;
constexpr int RC_STRETCHBLT = 0x0800;

// The screen's capabilities (memory DCs are compatible with it): its size,
// 32 bits a pixel, no palette device, 96 pixels an inch.
int GetDeviceCaps(HDC dc, int index);
