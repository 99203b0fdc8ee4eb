// Small inline DIBs for the tests: a header with the fixtures' colour
// table, and CreateDIBitmap over it and the bits.
#pragma once

#include "tests/platform/gdi/GdiFixture.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace gditest {

inline void PutWord(std::vector<BYTE>& v, unsigned value) {
  v.push_back(static_cast<BYTE>(value));
  v.push_back(static_cast<BYTE>(value >> 8));
}
inline void PutDword(std::vector<BYTE>& v, DWORD value) {
  PutWord(v, value & 0xFFFF);
  PutWord(v, value >> 16);
}

// The colour table of the fixtures: index 0 '.', 1 'W', 2 'R', 3 'G',
// 4 'B', 5 'Y', 6 'c', 7 'm'.
inline constexpr char TABLE[] = ".WRGBYcm";

// A 40-byte header and then either RGB colours or (for BI_BITFIELDS) the
// three masks.
inline std::vector<BYTE> Info(LONG width, LONG height, int bitCount, DWORD compression = BI_RGB,
                       DWORD clrUsed = 0, std::vector<DWORD> masks = {}) {
  std::vector<BYTE> v;
  PutDword(v, 40);
  PutDword(v, static_cast<DWORD>(width));
  PutDword(v, static_cast<DWORD>(height));
  PutWord(v, 1);
  PutWord(v, static_cast<unsigned>(bitCount));
  PutDword(v, compression);
  for (int i = 0; i < 3; ++i) PutDword(v, 0);  // size, resolution
  PutDword(v, clrUsed);
  PutDword(v, 0);
  if (compression == BI_BITFIELDS) {
    for (DWORD m : masks) PutDword(v, m);
  } else if (bitCount <= 8) {
    for (const char* c = TABLE; *c; ++c) {
      const COLORREF color = ColorOf(*c);
      v.insert(v.end(), {GetBValue(color), GetGValue(color), GetRValue(color), 0});
    }
  }
  return v;
}

inline HBITMAP Make(const std::vector<BYTE>& info, const std::vector<BYTE>& bits, HDC dc = nullptr,
             UINT usage = DIB_RGB_COLORS) {
  const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(info.data());
  // A header shorter than the struct must not be read as one: give a copy.
  BITMAPINFOHEADER whole;
  std::memcpy(&whole, info.data(), std::min(info.size(), sizeof whole));
  return CreateDIBitmap(dc, info.size() >= sizeof whole ? header : &whole, CBM_INIT,
                        bits.empty() ? nullptr : bits.data(),
                        reinterpret_cast<const BITMAPINFO*>(info.data()), usage, info.size(),
                        bits.size());
}

}  // namespace gditest
