// A fresh GDI for each test: a small screen, a fake window layer that
// says where its windows are and what of them shows, and helpers that
// turn pixels into small pictures, one letter a pixel, so a failing
// comparison shows where it differs.
#pragma once

#include "platform/backend/Framebuffer.h"
#include "platform/gdi/DisplayDC.h"
#include "platform/gdi/Gdi.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace gditest {

// Letters of the pictures. Any other colour shows as '?'.
struct Letter {
  char Code;
  COLORREF Color;
};
inline const std::vector<Letter>& Letters() {
  static const std::vector<Letter> letters = {
      {'.', RGB(0, 0, 0)},     {'W', RGB(255, 255, 255)}, {'R', RGB(255, 0, 0)},
      {'G', RGB(0, 255, 0)},   {'B', RGB(0, 0, 255)},     {'Y', RGB(255, 255, 0)},
      {'g', RGB(192, 192, 192)}, {'d', RGB(128, 128, 128)}, {'c', RGB(0, 255, 255)},
      {'m', RGB(255, 0, 255)}};
  return letters;
}

inline char LetterOf(COLORREF color) {
  for (const Letter& l : Letters()) {
    if (l.Color == color) return l.Code;
  }
  return '?';
}

inline COLORREF ColorOf(char code) {
  for (const Letter& l : Letters()) {
    if (l.Code == code) return l.Color;
  }
  ADD_FAILURE() << "no colour for letter " << code;
  return 0;
}

// 0x00RRGGBB pixels, as bitmaps and the screen hold them.
inline std::uint32_t PixelOf(COLORREF c) {
  return (static_cast<std::uint32_t>(GetRValue(c)) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}
inline COLORREF ColorOfPixel(std::uint32_t p) {
  return RGB(static_cast<BYTE>(p >> 16), static_cast<BYTE>(p >> 8), static_cast<BYTE>(p));
}

// Rows joined with '/': "RG./WWW".
inline std::string PictureOfPixels(const std::vector<std::uint32_t>& pixels, int width, int height) {
  std::string s;
  for (int y = 0; y < height; ++y) {
    if (y) s += '/';
    for (int x = 0; x < width; ++x) s += LetterOf(ColorOfPixel(pixels[static_cast<std::size_t>(y) * width + x]));
  }
  return s;
}

inline std::string PictureOf(HBITMAP bitmap) {
  BITMAP info;
  if (GetObject(bitmap, sizeof info, &info) != sizeof info) return "<no bitmap>";
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(info.bmWidth) * info.bmHeight);
  if (info.bmBitsPixel == 1) {
    std::vector<BYTE> bits(static_cast<std::size_t>(info.bmWidthBytes) * info.bmHeight);
    GetBitmapBits(bitmap, static_cast<LONG>(bits.size()), bits.data());
    for (int y = 0; y < info.bmHeight; ++y) {
      for (int x = 0; x < info.bmWidth; ++x) {
        const BYTE b = bits[static_cast<std::size_t>(y) * info.bmWidthBytes + x / 8];
        pixels[static_cast<std::size_t>(y) * info.bmWidth + x] = (b & (0x80 >> (x % 8))) ? 0xFFFFFF : 0;
      }
    }
  } else {
    GetBitmapBits(bitmap, static_cast<LONG>(pixels.size() * 4), pixels.data());
  }
  return PictureOfPixels(pixels, info.bmWidth, info.bmHeight);
}

inline std::string ScreenPicture(const RECT& r) {
  std::vector<std::uint32_t> pixels;
  for (int y = r.top; y < r.bottom; ++y) {
    for (int x = r.left; x < r.right; ++x) pixels.push_back(ScreenFramebuffer().Pixel(x, y));
  }
  return PictureOfPixels(pixels, r.right - r.left, r.bottom - r.top);
}

// A 32-bit bitmap drawn from a picture.
inline HBITMAP BitmapOf(const std::string& picture) {
  std::vector<std::uint32_t> pixels;
  int width = 0, height = 1, x = 0;
  for (char c : picture) {
    if (c == '/') {
      ++height;
      x = 0;
      continue;
    }
    pixels.push_back(PixelOf(ColorOf(c)));
    width = std::max(width, ++x);
  }
  return CreateBitmap(width, height, 1, 32, pixels.data());
}

class GdiTest : public ::testing::Test {
 protected:
  struct FakeWindow {
    POINT Origin;
    std::vector<RECT> Visible;
  };

  void SetUp() override {
    ResetGdi();
    ScreenFramebuffer().Resize(SCREEN_WIDTH, SCREEN_HEIGHT);
    ScreenFramebuffer().TakeDirty();
    SetDisplayGeometryProvider(
        [this](HWND window, bool, POINT* origin, std::vector<RECT>* rects) {
          auto it = Windows.find(window);
          if (it == Windows.end()) return false;
          *origin = it->second.Origin;
          *rects = it->second.Visible;
          return true;
        });
    StartObjects = GdiLiveObjectCount();
  }

  void TearDown() override {
    for (auto& m : memories_) {
      SelectObject(m.first, m.second);
      DeleteDC(m.first);
    }
    SetDisplayGeometryProvider(nullptr);
    ResetGdi();
  }

  static HWND Window(int n) { return HandleFromNumber<HWND>(static_cast<std::uintptr_t>(n)); }

  // A memory DC with bitmap selected; the fixture deselects and deletes
  // the DC at the end of the test (the bitmap stays the test's).
  HDC MemoryDC(HBITMAP bitmap) {
    HDC dc = CreateCompatibleDC(nullptr);
    memories_.emplace_back(dc, SelectObject(dc, bitmap));
    return dc;
  }

  static void Fill(HDC dc, const RECT& r, COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
  }

  static constexpr int SCREEN_WIDTH = 16;
  static constexpr int SCREEN_HEIGHT = 10;
  std::map<HWND, FakeWindow> Windows;
  std::size_t StartObjects = 0;

 private:
  std::vector<std::pair<HDC, HGDIOBJ>> memories_;
};

}  // namespace gditest
