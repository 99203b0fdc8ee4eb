// Text: colours and background mode of a DC, drawing, measuring. Strings
// are ANSI (Windows-1252) bytes, drawn in the DC's selected font.
#pragma once

#include "platform/gdi/GdiTypes.h"
#include "platform/kernel/WinTypes.h"

constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

// Each returns the previous value; PALETTEINDEX colours are resolved
// through the DC's palette when the text is drawn.
COLORREF SetTextColor(HDC dc, COLORREF color);
COLORREF GetTextColor(HDC dc);
COLORREF SetBkColor(HDC dc, COLORREF color);
COLORREF GetBkColor(HDC dc);
int SetBkMode(HDC dc, int mode);
int GetBkMode(HDC dc);

// Draws count bytes of text with the top of the cell at y. In OPAQUE mode
// the cell (the text's extent by the font's height) is first filled with
// the background colour. FALSE when no font can be found.
BOOL TextOut(HDC dc, int x, int y, const char* text, int count);

// The extent of the text: width in the low word, height in the high word.
DWORD GetTextExtent(HDC dc, const char* text, int count);
BOOL GetTextExtentPoint(HDC dc, const char* text, int count, SIZE* size);

struct TEXTMETRIC {
  int tmHeight = 0;
  int tmAscent = 0;
  int tmDescent = 0;
  int tmInternalLeading = 0;
  int tmExternalLeading = 0;
  int tmAveCharWidth = 0;
  int tmMaxCharWidth = 0;
  int tmWeight = 0;
  BYTE tmItalic = 0;
  BYTE tmUnderlined = 0;
  BYTE tmStruckOut = 0;
  BYTE tmFirstChar = 0;
  BYTE tmLastChar = 0;
  BYTE tmDefaultChar = 0;
  BYTE tmBreakChar = 0;
  BYTE tmPitchAndFamily = 0;  // bit 0 set: variable pitch, as on Windows
  BYTE tmCharSet = 0;
  int tmOverhang = 0;
  int tmDigitizedAspectX = 0;
  int tmDigitizedAspectY = 0;
};

// The selected font's metrics. Without any font file the metrics are an
// estimate from the logical font, so layout still works.
BOOL GetTextMetrics(HDC dc, TEXTMETRIC* metrics);

// DrawText formats.
constexpr UINT DT_TOP = 0x0000;
constexpr UINT DT_LEFT = 0x0000;
constexpr UINT DT_CENTER = 0x0001;
constexpr UINT DT_RIGHT = 0x0002;
constexpr UINT DT_VCENTER = 0x0004;
constexpr UINT DT_BOTTOM = 0x0008;
constexpr UINT DT_WORDBREAK = 0x0010;
constexpr UINT DT_SINGLELINE = 0x0020;
constexpr UINT DT_EXPANDTABS = 0x0040;
constexpr UINT DT_NOCLIP = 0x0100;
constexpr UINT DT_EXTERNALLEADING = 0x0200;
constexpr UINT DT_CALCRECT = 0x0400;
constexpr UINT DT_NOPREFIX = 0x0800;

// Formats text (count -1: up to its terminating zero) into rect: lines at
// '\n' unless DT_SINGLELINE, wrapped at blanks with DT_WORDBREAK, "&x"
// underlines x and "&&" is "&" unless DT_NOPREFIX, tabs to 8 average
// characters with DT_EXPANDTABS. Clipped to rect unless DT_NOCLIP;
// DT_VCENTER and DT_BOTTOM apply to a single line. DT_CALCRECT draws
// nothing and sets rect's right and bottom to the text's extent. Returns
// the height of the text.
int DrawText(HDC dc, const char* text, int count, RECT* rect, UINT format);
