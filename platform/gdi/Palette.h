// Logical palettes. The screen is true colour, so realising a palette
// changes no screen colour: it only decides what PALETTEINDEX colours and
// DIB_PAL_COLORS tables mean in the DC it is selected into.
#pragma once

#include "platform/kernel/WinTypes.h"

struct PALETTEENTRY {
  BYTE peRed = 0;
  BYTE peGreen = 0;
  BYTE peBlue = 0;
  BYTE peFlags = 0;
};

constexpr BYTE PC_RESERVED = 0x01;
constexpr BYTE PC_EXPLICIT = 0x02;
constexpr BYTE PC_NOCOLLAPSE = 0x04;

struct LOGPALETTE {
  WORD palVersion = 0x300;
  WORD palNumEntries = 0;
  PALETTEENTRY palPalEntry[1];  // palNumEntries entries go on past the struct
};

// The colour of entry index of the DC's palette; an index beyond the
// palette gives entry 0's colour (black for an empty palette).
constexpr COLORREF PALETTEINDEX(WORD index) { return 0x01000000u | index; }
// The nearest colour of the DC's palette on a palette device; the colour
// itself on this true-colour screen.
constexpr COLORREF PALETTERGB(BYTE r, BYTE g, BYTE b) { return 0x02000000u | RGB(r, g, b); }

// Reads palNumEntries entries (the caller's buffer holds them). A palette
// of no entries is allowed.
HPALETTE CreatePalette(const LOGPALETTE* palette);
// Returns the previous palette of the DC.
HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL forceBackground);
// Returns the number of entries of the DC's palette.
UINT RealizePalette(HDC dc);
// The index of the entry nearest to color (squared distance in RGB; the
// first of equals); CLR_INVALID for an empty palette or a bad handle.
UINT GetNearestPaletteIndex(HPALETTE palette, COLORREF color);
UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries);
UINT SetPaletteEntries(HPALETTE palette, UINT start, UINT count, const PALETTEENTRY* entries);
