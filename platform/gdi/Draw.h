// Filled rectangles, outlines, lines and single pixels.
#pragma once

#include "platform/kernel/WinTypes.h"

// Fills left..right-1 by top..bottom-1 with brush (which need not be
// selected); the null brush fills nothing.
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
// A one-pixel frame just inside rect, drawn with brush.
int FrameRect(HDC dc, const RECT* rect, HBRUSH brush);
// Inverts every pixel of rect.
void InvertRect(HDC dc, const RECT* rect);

// The outline in the selected pen on left..right-1 by top..bottom-1, the
// inside filled with the selected brush (the null brush leaves it). With
// the null pen only the inside left..right-2 by top..bottom-2 is filled.
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);

// Sets the current position; returns the old one as x in the low and y in
// the high word.
DWORD MoveTo(HDC dc, int x, int y);
BOOL MoveToEx(HDC dc, int x, int y, POINT* old);
DWORD GetCurrentPosition(HDC dc);
// A line in the selected pen from the current position to (x, y), the
// last point excluded; (x, y) becomes the current position.
BOOL LineTo(HDC dc, int x, int y);

// Returns the colour set, or CLR_INVALID outside the DC's area.
COLORREF SetPixel(HDC dc, int x, int y, COLORREF color);
COLORREF GetPixel(HDC dc, int x, int y);
