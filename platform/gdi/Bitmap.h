// Bitmaps: device-dependent bitmaps (surfaces in the screen's pixel
// format, or monochrome) and their making from device-independent ones.
#pragma once

#include "platform/kernel/WinTypes.h"

#include <cstddef>

struct BITMAPINFOHEADER {
  DWORD biSize = 0;
  LONG biWidth = 0;
  LONG biHeight = 0;  // negative: rows stored top to bottom
  WORD biPlanes = 0;
  WORD biBitCount = 0;
  DWORD biCompression = 0;
  DWORD biSizeImage = 0;
  LONG biXPelsPerMeter = 0;
  LONG biYPelsPerMeter = 0;
  DWORD biClrUsed = 0;
  DWORD biClrImportant = 0;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40);

struct RGBQUAD {
  BYTE rgbBlue = 0;
  BYTE rgbGreen = 0;
  BYTE rgbRed = 0;
  BYTE rgbReserved = 0;
};

struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  RGBQUAD bmiColors[1];  // the colour table goes on past the struct
};

// What GetObject gives for a bitmap.
struct BITMAP {
  int bmType = 0;
  int bmWidth = 0;
  int bmHeight = 0;
  int bmWidthBytes = 0;
  BYTE bmPlanes = 0;
  BYTE bmBitsPixel = 0;
  void* bmBits = nullptr;
};

constexpr DWORD BI_RGB = 0;
constexpr DWORD BI_RLE8 = 1;
constexpr DWORD BI_RLE4 = 2;
constexpr DWORD BI_BITFIELDS = 3;

constexpr DWORD CBM_INIT = 4;

// How a DIB's colour table is read: RGBQUADs, or 16-bit indices into the
// palette selected into the device context.
constexpr UINT DIB_RGB_COLORS = 0;
constexpr UINT DIB_PAL_COLORS = 1;

// A bitmap in the format of what dc draws into: the screen's format for
// a display DC (or a null dc), that of the selected bitmap for a memory
// DC (so a fresh memory DC, holding its 1x1 monochrome default, gives a
// monochrome bitmap, as on Windows). Content black. Null for a size of 0
// or less or one too large.
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
// planes 1 and bitsPerPixel 1 (monochrome, rows of bits padded to 16
// bits) or 32 (0x00RRGGBB pixels); bits may be null (black), otherwise
// it holds a whole bitmap of that layout.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
// The bitmap's pixels in CreateBitmap's layout, rows top to bottom; at
// most count bytes. Return the bytes copied.
LONG GetBitmapBits(HBITMAP bitmap, LONG count, void* bits);
LONG SetBitmapBits(HBITMAP bitmap, DWORD count, const void* bits);

// CreateDIBitmap with the sizes the Windows signature leaves out: info
// holds infoSize bytes (header and colour table), bits holds bitsSize
// bytes of pixel data. Nothing is read beyond either: a colour-table entry
// past infoSize is black, missing pixels stay black and RLE data that
// ends early ends the decoding. The bitmap takes the size of header and
// the screen's format. Depths 1, 4, 8, 16, 24 and 32; BI_RGB, BI_RLE8,
// BI_RLE4, BI_BITFIELDS (16 and 32 bits); rows bottom-up, or top-down for
// a negative biHeight. The colour table starts biSize bytes into info and
// holds biClrUsed entries (at most 2^depth), or 2^depth when biClrUsed is
// 0. A pixel index beyond the table is black. The old 12-byte core header
// (RGBTRIPLE colour table) is read too. Null for sizes of 0 or less, too
// large, or formats not listed.
HBITMAP CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       const BITMAPINFO* info, UINT usage, std::size_t infoSize,
                       std::size_t bitsSize);
// Sets scanLines rows of bitmap, starting at DIB row startScan (counted
// from the first stored row), from a DIB of the bitmap's width. Same
// bounds and formats as CreateDIBitmap. Returns the rows set, 0 on error.
int SetDIBits(HDC dc, HBITMAP bitmap, UINT startScan, UINT scanLines, const void* bits,
              const BITMAPINFO* info, UINT usage, std::size_t infoSize, std::size_t bitsSize);
