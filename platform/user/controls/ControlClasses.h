// What the standard control classes share: their window procedures (one
// file each), the state each keeps per window, notifying the parent, the
// font and colours they draw with, and the Windows 3.1 drawing pieces
// (raised faces, dotted focus rectangles).
#pragma once

#include "platform/user/Controls.h"
#include "platform/user/Scale.h"

#include <map>
#include <memory>
#include <string>

namespace controls {

LRESULT ButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT StaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT EditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ListBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ComboBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// GetKeyState's name of the left mouse button.
constexpr int VK_LBUTTON_KEY = 0x01;

// Per-window state of one class, made fresh on WM_CREATE (handles of a
// reset window table come back, so an old entry is never trusted) and
// dropped on WM_NCDESTROY.
template <class State>
class StateTable {
 public:
  State& Make(HWND window) {
    auto& slot = states_[window];
    slot = std::make_unique<State>();
    return *slot;
  }
  State* Find(HWND window) {
    auto it = states_.find(window);
    return it == states_.end() ? nullptr : it->second.get();
  }
  void Drop(HWND window) { states_.erase(window); }

 private:
  std::map<HWND, std::unique_ptr<State>> states_;
};

// WM_COMMAND to the parent: the control's id and (control, code).
void Notify(HWND control, WORD code);
// A mouse message's client point (signed: a captured mouse may lie left
// of or above the window).
POINT MousePoint(LPARAM lParam);
bool PointIn(const RECT& rect, POINT point);
// Sets the style bits of a window (BM_SETSTYLE changes a button's type).
void SetStyle(HWND window, DWORD style);

// The font a control draws with: the one WM_SETFONT gave, else System.
HFONT ControlFont(HFONT font);
// Asks the parent for the background brush with WM_CTLCOLOR, after setting
// the DC's default colours (text, background); when the parent does not
// answer, the brush of the parent's class background, else fallbackColor.
HBRUSH ControlBrush(HWND control, HDC dc, WORD kind, int fallbackColor);

// WM_GETTEXT and WM_GETTEXTLENGTH answered from text.
LRESULT CopyText(const std::string& text, WPARAM size, LPARAM buffer);

// Drawing in the Windows 3.1 look.
void FillColor(HDC dc, const RECT& rect, int sysColor);
void FrameColor(HDC dc, const RECT& rect, int sysColor);
// A frame width pixels thick just inside rect.
void FrameColor(HDC dc, const RECT& rect, int sysColor, int width);
// A square of size pixels at x, y: one pixel of a drawing made at scale 1.
void FillPixels(HDC dc, int x, int y, int size, COLORREF color);
// A raised face of width pixels of highlight at top and left and of shadow
// at bottom and right inside rect, the inside filled with button face.
void RaisedFace(HDC dc, const RECT& rect, int width);
// The dotted focus rectangle: every other pixel of the outline inverted
// (at the UI scale a dot and the line are that many pixels across).
void DrawFocusRect(HDC dc, const RECT& rect);
// Height of the font's cell.
int FontHeight(HDC dc);

}  // namespace controls
