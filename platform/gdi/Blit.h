// Block transfers between DCs: memory to memory, memory to screen and
// screen to memory, unscaled or stretched.
#pragma once

#include "platform/kernel/WinTypes.h"

// Raster operations.
constexpr DWORD SRCCOPY = 0x00CC0020;
constexpr DWORD SRCPAINT = 0x00EE0086;
constexpr DWORD SRCAND = 0x008800C6;
constexpr DWORD SRCINVERT = 0x00660046;
constexpr DWORD NOTSRCCOPY = 0x00330008;
constexpr DWORD DSTINVERT = 0x00550009;
constexpr DWORD PATCOPY = 0x00F00021;
constexpr DWORD PATINVERT = 0x005A0049;
constexpr DWORD BLACKNESS = 0x00000042;
constexpr DWORD WHITENESS = 0x00FF0062;

// Copies width x height pixels from source (sourceX, sourceY) to dest
// (x, y). Pixels whose source lies outside the source surface leave the
// destination as it was; the destination is clipped to what the DC may
// draw into. Reading a window DC reads the screen as it is (a covered part
// gives what covers it). DSTINVERT, PATCOPY, PATINVERT, BLACKNESS and
// WHITENESS take no source (source may be null).
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
            DWORD rop);
// Scales source (sourceWidth x sourceHeight) onto dest (width x height),
// nearest pixel. Extents of opposite signs mirror the image; a rectangle
// of negative extent covers x + width up to x (excluded).
BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                int sourceWidth, int sourceHeight, DWORD rop);
// The source-less operations with the DC's brush as the pattern.
BOOL PatBlt(HDC dest, int x, int y, int width, int height, DWORD rop);

constexpr int BLACKONWHITE = 1;
constexpr int WHITEONBLACK = 2;
constexpr int COLORONCOLOR = 3;
// Kept for the caller; every mode scales by nearest pixel.
int SetStretchBltMode(HDC dc, int mode);
int GetStretchBltMode(HDC dc);
