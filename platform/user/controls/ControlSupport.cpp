/*
 * Gives the control procedures their common services and keeps no state of its own: functions work
 * from their arguments, the window records and the DC handed in. Edit and list box painting first
 * selects a font, then calls ControlBrush, which also leaves text and background colours in the
 * DC, and then draws with the colour helpers, which take system colour indexes. Rectangles are
 * half-open: right and bottom lie just outside.
 */
#include "platform/user/controls/ControlClasses.h"

#include "platform/gdi/Gdi.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/Scale.h"
#include "platform/user/SystemColors.h"
#include "internal/WindowTable.h"

#include <algorithm>
#include <cstring>

namespace controls {

// SendMessage runs the parent's handler before this returns, so a caller must have its own state
// in order first.
void Notify(HWND control, WORD code) {
  HWND parent = GetParent(control);
  if (parent == nullptr) return;
  SendMessage(parent, WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(control)), CommandLParam(control, code));
}

POINT MousePoint(LPARAM lParam) {
  // The cast to short keeps the sign: a low word of 0xFFFB becomes -5, not 65531.
  return POINT{static_cast<short>(LOWORD(static_cast<std::uintptr_t>(lParam))),
               static_cast<short>(HIWORD(static_cast<std::uintptr_t>(lParam)))};
}

bool PointIn(const RECT& rect, POINT point) {
  return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

// Only the record changes; repainting is left to the caller, and an unknown window is ignored.
void SetStyle(HWND window, DWORD style) {
  if (user_internal::WindowRecord* record = user_internal::FindWindowRecord(window)) record->Style = style;
}

HFONT ControlFont(HFONT font) {
  if (font != nullptr && GetObjectType(font) == OBJ_FONT) return font;
  return UiSystemFont();
}

HBRUSH ControlBrush(HWND control, HDC dc, WORD kind, int fallbackColor) {
  const bool onWindow = kind == CTLCOLOR_EDIT || kind == CTLCOLOR_LISTBOX;
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  // The defaults go in before the parent is asked, so that colours its WM_CTLCOLOR handler sets
  // are the ones that stay.
  SetBkColor(dc, GetSysColor(onWindow ? COLOR_WINDOW : fallbackColor));
  HWND parent = GetParent(control);
  if (parent != nullptr) {
    const LRESULT answer = SendMessage(parent, WM_CTLCOLOR, reinterpret_cast<WPARAM>(dc), CommandLParam(control, kind));
    HBRUSH brush = reinterpret_cast<HBRUSH>(answer);
    if (brush != nullptr && GetObjectType(brush) == OBJ_BRUSH) return brush;
    if (!onWindow) {
      WNDCLASS wc;
      if (GetWindowClass(parent, &wc)) {
        if (HBRUSH classBrush = ClassBackgroundBrush(wc.hbrBackground)) {
          LOGBRUSH lb;
          // A solid class brush also becomes the background colour, so opaque text blends with the
          // area behind it.
          if (GetObject(classBrush, sizeof lb, &lb) == sizeof lb && lb.lbStyle == BS_SOLID) SetBkColor(dc, lb.lbColor);
          return classBrush;
        }
      }
    }
  }
  return GetSysColorBrush(fallbackColor);
}

LRESULT CopyText(const std::string& text, WPARAM size, LPARAM buffer) {
  if (buffer == 0 || size == 0) return 0;
  // One byte of size is kept for the terminator: with size 5, "abcdefg" gives "abcd" and returns
  // 4.
  const std::size_t count = std::min<std::size_t>(text.size(), size - 1);
  char* out = reinterpret_cast<char*>(buffer);
  std::memcpy(out, text.data(), count);
  out[count] = 0;
  return static_cast<LRESULT>(count);
}

void FillColor(HDC dc, const RECT& rect, int sysColor) { FillRect(dc, &rect, GetSysColorBrush(sysColor)); }

void FrameColor(HDC dc, const RECT& rect, int sysColor) { FrameRect(dc, &rect, GetSysColorBrush(sysColor)); }

void FrameColor(HDC dc, const RECT& rect, int sysColor, int width) {
  for (int i = 0; i < width; ++i) FrameColor(dc, RECT{rect.left + i, rect.top + i, rect.right - i, rect.bottom - i}, sysColor);
}

void FillPixels(HDC dc, int x, int y, int size, COLORREF color) {
  for (int dy = 0; dy < size; ++dy) {
    for (int dx = 0; dx < size; ++dx) SetPixel(dc, x + dx, y + dy, color);
  }
}

void RaisedFace(HDC dc, const RECT& rect, int width) {
  FillColor(dc, rect, COLOR_BTNFACE);
  for (int i = 0; i < width; ++i) {
    // The strips shorten by a pixel per step to form mitred corners: in a 10 by 10 face of width
    // 2, the top strips end before x = 9 and x = 8, and the pixels on the corner diagonal stay
    // face colour.
    const RECT top{rect.left, rect.top + i, rect.right - 1 - i, rect.top + i + 1};
    const RECT left{rect.left + i, rect.top, rect.left + i + 1, rect.bottom - 1 - i};
    const RECT bottom{rect.left + 1 + i, rect.bottom - 1 - i, rect.right, rect.bottom - i};
    const RECT right{rect.right - 1 - i, rect.top + 1 + i, rect.right - i, rect.bottom};
    FillColor(dc, top, COLOR_BTNHIGHLIGHT);
    FillColor(dc, left, COLOR_BTNHIGHLIGHT);
    FillColor(dc, bottom, COLOR_BTNSHADOW);
    FillColor(dc, right, COLOR_BTNSHADOW);
  }
}

void DrawFocusRect(HDC dc, const RECT& rect) {
  if (rect.right <= rect.left || rect.bottom <= rect.top) return;
  const int px = UiScale();
  // One dot: a square of px pixels, clipped to the rectangle.
  auto dot = [dc, &rect, px](int x, int y) {
    for (int yy = y; yy < std::min<int>(y + px, rect.bottom); ++yy) {
      for (int xx = x; xx < std::min<int>(x + px, rect.right); ++xx) {
        const COLORREF c = GetPixel(dc, xx, yy);
        // Inverting twice restores the pixel, so drawing the same rectangle again erases it.
        if (c != CLR_INVALID) SetPixel(dc, xx, yy, c ^ 0x00FFFFFF);
      }
    }
  };
  const int right = rect.right - px;
  const int bottom = rect.bottom - px;
  // One count runs clockwise through all four sides, so the dots keep alternating round the
  // corners.
  int step = 0;
  for (int x = rect.left; x < rect.right; x += px, ++step) {
    if (step % 2 == 0) dot(x, rect.top);
  }
  for (int y = rect.top + px; y < rect.bottom; y += px, ++step) {
    if (step % 2 == 0) dot(right, y);
  }
  for (int x = right - px; x >= rect.left; x -= px, ++step) {
    // In a rectangle one dot high this side is the top row again, and a second pass would undo its
    // dots.
    if (step % 2 == 0 && bottom > rect.top) dot(x, bottom);
  }
  for (int y = bottom - px; y > rect.top; y -= px, ++step) {
    if (step % 2 == 0 && right > rect.left) dot(rect.left, y);
  }
}

// Measures whatever font is selected in dc, so select the control's font first.
int FontHeight(HDC dc) {
  TEXTMETRIC tm;
  GetTextMetrics(dc, &tm);
  return tm.tmHeight;
}

}  // namespace controls
