// STATIC: text (left, centred, right; wrapped at blanks unless a one-line
// style), filled rectangles and frames, and icons. Text is drawn on the
// background the parent gives with WM_CTLCOLOR, its "&" letter underlined
// unless SS_NOPREFIX.
#include "platform/gdi/Gdi.h"
#include "platform/user/Paint.h"
#include "platform/user/SystemColors.h"
#include "platform/user/controls/ControlClasses.h"
#include "platform/user/controls/StaticIcon.h"

namespace controls {
namespace {

// The handles kept for one window. Font stays null until WM_SETFONT supplies one, and with a null
// Icon an SS_ICON control shows only its background.
struct StaticState {
  HFONT Font = nullptr;
  HICON Icon = nullptr;
};

// One table serves all STATIC windows. As a local static it is built on first use, so it doesn't
// depend on the order in which globals are initialised.
StateTable<StaticState>& States() {
  static StateTable<StaticState> table;
  return table;
}

// Strips flag bits such as SS_NOPREFIX, so the result can be compared with a single style value.
DWORD Type(HWND window) { return GetWindowStyle(window) & SS_TYPEMASK; }

UINT TextFormat(DWORD style) {
  // Kept apart from the switch because the flag combines with any text style: SS_CENTER with
  // SS_NOPREFIX gives DT_NOPREFIX as well as the centring, wrapping and tab flags.
  UINT format = (style & SS_NOPREFIX) ? DT_NOPREFIX : 0;
  switch (style & SS_TYPEMASK) {
    case SS_CENTER:
      return format | DT_CENTER | DT_WORDBREAK | DT_EXPANDTABS;
    case SS_RIGHT:
      return format | DT_RIGHT | DT_WORDBREAK | DT_EXPANDTABS;
    case SS_SIMPLE:
      return format | DT_LEFT | DT_SINGLELINE;
    case SS_LEFTNOWORDWRAP:
      return format | DT_LEFT | DT_EXPANDTABS;
    default:
      return format | DT_LEFT | DT_WORDBREAK | DT_EXPANDTABS;
  }
}

void PaintText(HWND window, HDC dc, const StaticState& s) {
  RECT r;
  GetClientRect(window, &r);
  HBRUSH back = ControlBrush(window, dc, CTLCOLOR_STATIC, COLOR_WINDOW);
  FillRect(dc, &r, back);
  HGDIOBJ oldFont = SelectObject(dc, ControlFont(s.Font));
  // Set after ControlBrush, so the grey of a disabled control wins over a text colour chosen
  // during WM_CTLCOLOR.
  if (!IsWindowEnabled(window)) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  // Keeps DrawText from filling behind the letters, so the brush painted above stays visible.
  SetBkMode(dc, TRANSPARENT);
  const std::string text = GetWindowTitle(window);
  DrawText(dc, text.c_str(), -1, &r, TextFormat(GetWindowStyle(window)));
  // The old font goes back before Paint ends the painting, so the control's font isn't left
  // selected in the DC.
  SelectObject(dc, oldFont);
}

// Each case leaves by break, so EndPaint is always reached and matches BeginPaint, which also
// validates the update region; otherwise WM_PAINT would keep coming.
void Paint(HWND window, StaticState& s) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  RECT r;
  GetClientRect(window, &r);
  switch (Type(window)) {
    case SS_BLACKRECT:
      FillColor(dc, r, COLOR_WINDOWFRAME);
      break;
    case SS_GRAYRECT:
      FillColor(dc, r, COLOR_BTNSHADOW);
      break;
    case SS_WHITERECT:
      FillColor(dc, r, COLOR_WINDOW);
      break;
    case SS_BLACKFRAME:
      FrameColor(dc, r, COLOR_WINDOWFRAME);
      break;
    case SS_GRAYFRAME:
      FrameColor(dc, r, COLOR_BTNSHADOW);
      break;
    case SS_WHITEFRAME:
      FrameColor(dc, r, COLOR_WINDOW);
      break;
    case SS_ICON: {
      HBRUSH back = ControlBrush(window, dc, CTLCOLOR_STATIC, COLOR_WINDOW);
      FillRect(dc, &r, back);
      if (s.Icon) DrawStaticIcon(dc, s.Icon);
      break;
    }
    default:
      PaintText(window, dc, s);
      break;
  }
  EndPaint(window, &paint);
}

}  // namespace

// WM_CREATE makes the window's state, and WM_NCDESTROY drops it. Messages outside that span, such
// as WM_NCCREATE, find no state and go to DefWindowProc.
LRESULT StaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) {
    StaticState& s = States().Make(window);
    if (Type(window) == SS_ICON) {
      // The text names the icon resource; the control takes the icon's size.
      const auto* create = reinterpret_cast<const CREATESTRUCT*>(lParam);
      s.Icon = LoadStaticIcon(create->hInstance, GetWindowTitle(window));
      // Keeps the requested x and y but replaces the requested size with 32 by 32 scaled units.
      // Without an icon the requested size stands.
      if (s.Icon) MoveWindow(window, create->x, create->y, UiPixels(32), UiPixels(32), FALSE);
    }
    return 0;
  }
  StaticState* state = States().Find(window);
  if (state == nullptr) return DefWindowProc(window, message, wParam, lParam);
  StaticState& s = *state;
  switch (message) {
    case WM_NCDESTROY:
      // The reference s must not be used after this call, hence the immediate return.
      States().Drop(window);
      return 0;
    case WM_PAINT:
      Paint(window, s);
      return 0;
    case WM_ERASEBKGND:
      // Reports the background as erased, since Paint itself fills the client area for text, icons
      // and filled rectangles. This avoids a flash of another colour before them.
      return 1;
    case WM_GETDLGCODE:
      return DLGC_STATIC;
    case WM_SETTEXT:
      // Stores the new text first, because the icon lookup below and the next paint read it back
      // through GetWindowTitle.
      DefWindowProc(window, message, wParam, lParam);
      if (Type(window) == SS_ICON) {
        s.Icon = LoadStaticIcon(nullptr, GetWindowTitle(window));
      }
      InvalidateRect(window, nullptr, FALSE);
      return TRUE;
    case WM_GETTEXT:
      return CopyText(GetWindowTitle(window), wParam, lParam);
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(GetWindowTitle(window).size());
    case WM_SETFONT:
      s.Font = reinterpret_cast<HFONT>(wParam);
      // A nonzero lParam is the sender's request to redraw at once.
      if (lParam) InvalidateRect(window, nullptr, FALSE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(s.Font);
    case WM_ENABLE:
      // Paint picks the text colour by the enabled state, so a change needs a repaint.
      InvalidateRect(window, nullptr, FALSE);
      return 0;
    case STM_SETICON: {
      HICON old = s.Icon;
      s.Icon = reinterpret_cast<HICON>(wParam);
      InvalidateRect(window, nullptr, FALSE);
      // Hands the previous icon back to the sender, who may restore it later.
      return reinterpret_cast<LRESULT>(old);
    }
    case STM_GETICON:
      return reinterpret_cast<LRESULT>(s.Icon);
    default:
      return DefWindowProc(window, message, wParam, lParam);
  }
}

}  // namespace controls
