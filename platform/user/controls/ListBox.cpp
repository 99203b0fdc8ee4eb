// LISTBOX with strings and one selection, or several with LBS_EXTENDEDSEL
// (the Shift and Ctrl rules of Controls.h): lines of the font's height,
// the selected lines in the highlight colour, the focus rectangle on the
// caret line, a vertical scroll bar (arrows, page areas and a thumb that can be
// dragged) when WS_VSCROLL is set and the lines do not all fit, selection
// by mouse and by the caret keys, and LBN_SELCHANGE / LBN_DBLCLK with
// LBS_NOTIFY.
#include "platform/gdi/Gdi.h"
#include "platform/kernel/Utf8.h"
#include "platform/user/Input.h"
#include "platform/user/Paint.h"
#include "platform/user/SystemColors.h"
#include "platform/user/Timers.h"
#include "platform/user/WindowDC.h"
#include "platform/user/controls/ControlClasses.h"
#include "platform/user/controls/ScrollBar.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

namespace controls {
namespace {

constexpr UINT REPEAT_TIMER = 1;
constexpr UINT REPEAT_DELAY = 400;  // before an arrow held down repeats
constexpr UINT REPEAT_RATE = 55;

struct Item {
  std::string Text;
  DWORD Data = 0;
  bool Chosen = false;  // selected, in a list of several selections
};

enum class Track { None, Lines, Arrow, Page, Thumb };

struct ListState {
  std::vector<Item> Items;
  int Selected = -1;
  int CaretLine = 0;
  int Anchor = -1;          // extended: where Shift stretches the selection from
  bool Toggling = false;    // extended: the held button came down with Ctrl
  int Top = 0;
  bool Focused = false;
  HFONT Font = nullptr;
  Track Tracking = Track::None;
  int TrackDirection = 0;   // -1 up, +1 down, for arrows and pages
  int ThumbGrab = 0;        // where in the thumb it was taken
  int ThumbY = -1;          // the dragged thumb's top while dragging
  int AskedHeight = 0;      // the window height it was made or moved to, before fitting
  bool Fitting = false;     // its own resize is under way
};

StateTable<ListState>& States() {
  static StateTable<ListState> table;
  return table;
}

bool Notifies(HWND window) { return (GetWindowStyle(window) & LBS_NOTIFY) != 0; }

int Count(const ListState& s) { return static_cast<int>(s.Items.size()); }

bool Extended(HWND window) { return (GetWindowStyle(window) & LBS_EXTENDEDSEL) != 0; }

bool IsSelected(HWND window, const ListState& s, int line) {
  return Extended(window) ? s.Items[static_cast<std::size_t>(line)].Chosen : line == s.Selected;
}

bool Held(int virtualKey) { return (GetKeyState(virtualKey) & 0x8000) != 0; }

// Extended: the lines from the one to the other (either order; none when
// from is -1) become selected, and, unless others are kept, only they;
// true when any line changed.
bool SelectRange(ListState& s, int from, int to, bool keepOthers) {
  const int low = std::min(from, to), high = std::max(from, to);
  bool changed = false;
  for (int line = 0; line < Count(s); ++line) {
    Item& item = s.Items[static_cast<std::size_t>(line)];
    const bool chosen = (from >= 0 && line >= low && line <= high) || (keepOthers && item.Chosen);
    changed |= chosen != item.Chosen;
    item.Chosen = chosen;
  }
  return changed;
}

int LineHeight(HWND window, const ListState& s) {
  HDC dc = GetDC(window);
  HGDIOBJ old = SelectObject(dc, ControlFont(s.Font));
  const int height = FontHeight(dc);
  SelectObject(dc, old);
  ReleaseDC(window, dc);
  return std::max(1, height);
}

// The client area (WS_BORDER's border lies outside it).
RECT Inside(HWND window) {
  RECT r;
  GetClientRect(window, &r);
  return r;
}

int VisibleLines(HWND window, const ListState& s) {
  const RECT in = Inside(window);
  return std::max(1, static_cast<int>(in.bottom - in.top) / LineHeight(window, s));
}

int MaxTop(HWND window, const ListState& s) { return std::max(0, Count(s) - VisibleLines(window, s)); }

bool HasScrollBar(HWND window, const ListState& s) {
  return (GetWindowStyle(window) & WS_VSCROLL) && Count(s) > VisibleLines(window, s);
}

// The bar lies along the right edge of the client area; with a border its
// outline lies on the border's lines (drawn there by the window layer, so
// the bar's own outline is left outside the client area).
ScrollBarGeometry Bar(HWND window, const ListState& s) {
  RECT client;
  GetClientRect(window, &client);
  const int out = (GetWindowStyle(window) & WS_BORDER) ? UiScale() : 0;
  const RECT area{client.right + out - ScrollBarWidth(), client.top - out, client.right + out, client.bottom + out};
  return ScrollBarGeometry(area, s.Top, MaxTop(window, s));
}

RECT LinesArea(HWND window, const ListState& s) {
  RECT in = Inside(window);
  if (HasScrollBar(window, s)) in.right = Bar(window, s).Area().left;
  return in;
}

void Redraw(HWND window) { InvalidateRect(window, nullptr, FALSE); }

// Unless LBS_NOINTEGRALHEIGHT, a list box is made as high as a whole
// number of lines (at least one) of the height it was asked for, as
// Windows makes it when it is created, moved or given another font; the
// top stays where it is.
void FitWholeLines(HWND window, ListState& s) {
  if (GetWindowStyle(window) & LBS_NOINTEGRALHEIGHT) return;
  RECT outer, client;
  GetWindowRect(window, &outer);
  GetClientRect(window, &client);
  const int frame = (outer.bottom - outer.top) - client.bottom;
  const int line = LineHeight(window, s);
  const int lines = std::max(1, (s.AskedHeight - frame) / line);
  const int height = lines * line + frame;
  if (height == outer.bottom - outer.top) return;
  POINT topLeft{outer.left, outer.top};
  if (HWND parent = GetParent(window)) ScreenToClient(parent, &topLeft);
  s.Fitting = true;
  MoveWindow(window, topLeft.x, topLeft.y, outer.right - outer.left, height, TRUE);
  s.Fitting = false;
}

void SetTop(HWND window, ListState& s, int top) {
  top = std::clamp(top, 0, MaxTop(window, s));
  if (top != s.Top) {
    s.Top = top;
    Redraw(window);
  }
}

void EnsureVisible(HWND window, ListState& s, int line) {
  if (line < 0) return;
  if (line < s.Top) SetTop(window, s, line);
  const int visible = VisibleLines(window, s);
  if (line >= s.Top + visible) SetTop(window, s, line - visible + 1);
}

// Selects line alone (or none with -1); true when the selection changed.
bool Select(HWND window, ListState& s, int line) {
  if (line < -1 || line >= Count(s)) line = -1;
  if (line >= 0) s.CaretLine = line;
  EnsureVisible(window, s, line);
  if (Extended(window)) {
    s.Anchor = line;
    s.Selected = line;
    const bool changed = SelectRange(s, line, line, false);
    Redraw(window);
    return changed;
  }
  if (line == s.Selected) return false;
  s.Selected = line;
  Redraw(window);
  return true;
}

void SelectByUser(HWND window, ListState& s, int line) {
  if (Select(window, s, line) && Notifies(window)) Notify(window, LBN_SELCHANGE);
}

void PaintLines(HWND window, HDC dc, const ListState& s) {
  const RECT area = LinesArea(window, s);
  const int height = LineHeight(window, s);
  SaveDC(dc);
  IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
  SetBkMode(dc, TRANSPARENT);
  const COLORREF text = IsWindowEnabled(window) ? GetTextColor(dc) : GetSysColor(COLOR_GRAYTEXT);
  for (int line = s.Top; line < Count(s); ++line) {
    const int y = area.top + (line - s.Top) * height;
    if (y >= area.bottom) break;
    const RECT row{area.left, y, area.right, y + height};
    const std::string& t = s.Items[static_cast<std::size_t>(line)].Text;
    if (IsSelected(window, s, line)) {
      FillColor(dc, row, COLOR_HIGHLIGHT);
      SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    } else {
      SetTextColor(dc, text);
    }
    TextOut(dc, area.left + 2 * UiScale(), y, t.c_str(), static_cast<int>(t.size()));
    if (s.Focused && line == s.CaretLine) DrawFocusRect(dc, row);
  }
  if (s.Focused && Count(s) == 0) DrawFocusRect(dc, RECT{area.left, area.top, area.right, area.top + height});
  RestoreDC(dc, -1);
}

void Paint(HWND window, ListState& s) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  HGDIOBJ oldFont = SelectObject(dc, ControlFont(s.Font));
  RECT client;
  GetClientRect(window, &client);
  HBRUSH back = ControlBrush(window, dc, CTLCOLOR_LISTBOX, COLOR_WINDOW);
  FillRect(dc, &client, back);
  PaintLines(window, dc, s);
  if (HasScrollBar(window, s)) {
    ScrollBarGeometry bar = Bar(window, s);
    PaintScrollBar(dc, bar, s.ThumbY, s.Tracking == Track::Arrow ? s.TrackDirection : 0);
  }
  SelectObject(dc, oldFont);
  EndPaint(window, &paint);
}

int LineAt(HWND window, const ListState& s, POINT p) {
  const RECT area = LinesArea(window, s);
  const int y = std::clamp(static_cast<int>(p.y), static_cast<int>(area.top), static_cast<int>(area.bottom) - 1);
  const int line = s.Top + (y - area.top) / LineHeight(window, s);
  return std::min(line, Count(s) - 1);
}

// Extended: Shift stretches the selection from the anchor to the line
// moved to, Ctrl moves the focus rectangle alone and Ctrl+Space adds or
// takes away its line; keys alone select the line moved to.
void ExtendedKeyDown(HWND window, ListState& s, int to, bool space) {
  bool changed = false;
  if (space) {
    if (!Held(VK_CONTROL)) return;
    Item& item = s.Items[static_cast<std::size_t>(s.CaretLine)];
    item.Chosen = !item.Chosen;
    s.Anchor = s.CaretLine;
    changed = true;
  } else if (Held(VK_SHIFT)) {
    if (s.Anchor < 0) s.Anchor = s.CaretLine;
    s.CaretLine = s.Selected = to;
    changed = SelectRange(s, s.Anchor, to, false);
  } else if (Held(VK_CONTROL)) {
    s.CaretLine = s.Selected = to;
  } else {
    changed = Select(window, s, to);
  }
  EnsureVisible(window, s, s.CaretLine);
  Redraw(window);
  if (changed && Notifies(window)) Notify(window, LBN_SELCHANGE);
}

bool AnySelected(HWND window, const ListState& s) {
  if (!Extended(window)) return s.Selected >= 0;
  return std::any_of(s.Items.begin(), s.Items.end(), [](const Item& item) { return item.Chosen; });
}

void KeyDown(HWND window, ListState& s, int key) {
  if (Count(s) == 0) return;
  if (key == VK_SPACE && Extended(window)) {
    ExtendedKeyDown(window, s, s.CaretLine, true);
    return;
  }
  const int page = std::max(1, VisibleLines(window, s) - 1);
  const bool none = !AnySelected(window, s);
  const int from = !none && !Extended(window) ? s.Selected : s.CaretLine;
  int to = from;
  switch (key) {
    case VK_UP: to = none ? s.CaretLine : from - 1; break;
    case VK_DOWN: to = none ? s.CaretLine : from + 1; break;
    case VK_HOME: to = 0; break;
    case VK_END: to = Count(s) - 1; break;
    case VK_PRIOR: to = from - page; break;
    case VK_NEXT: to = from + page; break;
    default: return;
  }
  to = std::clamp(to, 0, Count(s) - 1);
  if (Extended(window)) ExtendedKeyDown(window, s, to, false);
  else SelectByUser(window, s, to);
}

// Extended: a press on line, with the Shift and Ctrl of the mouse message.
void ExtendedPress(ListState& s, int line, WPARAM keys) {
  s.Toggling = (keys & MK_CONTROL) && !(keys & MK_SHIFT);
  s.CaretLine = s.Selected = line;
  if (s.Toggling) {
    Item& item = s.Items[static_cast<std::size_t>(line)];
    item.Chosen = !item.Chosen;
    s.Anchor = line;
  } else if (keys & MK_SHIFT) {
    if (s.Anchor < 0) s.Anchor = line;
    SelectRange(s, s.Anchor, line, (keys & MK_CONTROL) != 0);
  } else {
    s.Anchor = line;
    SelectRange(s, line, line, false);
  }
}

bool StartsWith(const std::string& text, const char* prefix) {
  const std::size_t n = std::strlen(prefix);
  if (text.size() < n) return false;
  for (std::size_t i = 0; i < n; ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i]))) {
      return false;
    }
  }
  return true;
}

// The first line after start (wrapping round; -1 searches from the top)
// that begins with prefix, without regard to case.
int Find(const ListState& s, int start, const char* prefix) {
  const int n = Count(s);
  if (n == 0) return static_cast<int>(LB_ERR);
  if (start < -1 || start >= n) start = -1;
  for (int i = 1; i <= n; ++i) {
    const int line = (start + i) % n;
    if (StartsWith(s.Items[static_cast<std::size_t>(line)].Text, prefix)) return line;
  }
  return static_cast<int>(LB_ERR);
}

int Insert(HWND window, ListState& s, int index, const char* text) {
  Item item{text ? text : "", 0};
  if (index < 0 || index > Count(s)) index = Count(s);
  s.Items.insert(s.Items.begin() + index, std::move(item));
  if (s.Selected >= index) ++s.Selected;
  Redraw(window);
  return index;
}

int SortedIndex(const ListState& s, const char* text) {
  const std::string key = text ? text : "";
  auto less = [](const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
      return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
  };
  int i = 0;
  while (i < Count(s) && !less(key, s.Items[static_cast<std::size_t>(i)].Text)) ++i;
  return i;
}

// ---- the scroll bar ----

void ScrollBy(HWND window, ListState& s, int lines) { SetTop(window, s, s.Top + lines); }

void RepeatTracking(HWND window, ListState& s) {
  if (!(GetKeyState(VK_LBUTTON_KEY) & 0x8000)) {
    KillTimer(window, REPEAT_TIMER);
    s.Tracking = Track::None;
    Redraw(window);
    return;
  }
  if (s.Tracking == Track::Arrow) ScrollBy(window, s, s.TrackDirection);
  if (s.Tracking == Track::Page) ScrollBy(window, s, s.TrackDirection * std::max(1, VisibleLines(window, s) - 1));
}

bool ScrollBarDown(HWND window, ListState& s, POINT p) {
  if (!HasScrollBar(window, s)) return false;
  ScrollBarGeometry bar = Bar(window, s);
  if (!PointIn(bar.Area(), p)) return false;
  switch (bar.PartAt(p)) {
    case ScrollBarPart::UpArrow:
    case ScrollBarPart::DownArrow:
      s.Tracking = Track::Arrow;
      s.TrackDirection = bar.PartAt(p) == ScrollBarPart::UpArrow ? -1 : 1;
      ScrollBy(window, s, s.TrackDirection);
      break;
    case ScrollBarPart::PageUp:
    case ScrollBarPart::PageDown:
      s.Tracking = Track::Page;
      s.TrackDirection = bar.PartAt(p) == ScrollBarPart::PageUp ? -1 : 1;
      ScrollBy(window, s, s.TrackDirection * std::max(1, VisibleLines(window, s) - 1));
      break;
    case ScrollBarPart::Thumb:
      s.Tracking = Track::Thumb;
      s.ThumbGrab = p.y - bar.Thumb().top;
      s.ThumbY = bar.Thumb().top;
      break;
    case ScrollBarPart::None:
      return true;
  }
  if (s.Tracking == Track::Arrow || s.Tracking == Track::Page) SetTimer(window, REPEAT_TIMER, REPEAT_DELAY, nullptr);
  SetCapture(window);
  Redraw(window);
  return true;
}

void ThumbMove(HWND window, ListState& s, POINT p) {
  ScrollBarGeometry bar = Bar(window, s);
  s.ThumbY = bar.ClampThumbTop(p.y - s.ThumbGrab);
  SetTop(window, s, bar.PositionOfThumbTop(s.ThumbY));
  Redraw(window);
}

void EndTracking(HWND window, ListState& s) {
  if (s.Tracking == Track::Arrow || s.Tracking == Track::Page) KillTimer(window, REPEAT_TIMER);
  if (s.Tracking != Track::None && GetCapture() == window) ReleaseCapture();
  s.Tracking = Track::None;
  s.ThumbY = -1;
  Redraw(window);
}

}  // namespace

LRESULT ListBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) {
    ListState& s = States().Make(window);
    s.AskedHeight = reinterpret_cast<const CREATESTRUCT*>(lParam)->cy;
    FitWholeLines(window, s);
    return 0;
  }
  ListState* state = States().Find(window);
  if (state == nullptr) return DefWindowProc(window, message, wParam, lParam);
  ListState& s = *state;
  const int index = static_cast<int>(static_cast<std::intptr_t>(static_cast<short>(LOWORD(wParam))));
  switch (message) {
    case WM_NCDESTROY:
      States().Drop(window);
      return 0;
    case WM_PAINT:
      Paint(window, s);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFONT:
      s.Font = reinterpret_cast<HFONT>(wParam);
      FitWholeLines(window, s);
      if (lParam) Redraw(window);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(s.Font);
    case WM_SIZE:
      if (!s.Fitting) {
        RECT outer;
        GetWindowRect(window, &outer);
        s.AskedHeight = outer.bottom - outer.top;
        FitWholeLines(window, s);
      }
      SetTop(window, s, s.Top);
      return 0;
    case WM_ENABLE:
      Redraw(window);
      return 0;
    case WM_SETFOCUS:
      s.Focused = true;
      Redraw(window);
      if (Notifies(window)) Notify(window, LBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      s.Focused = false;
      EndTracking(window, s);
      if (Notifies(window)) Notify(window, LBN_KILLFOCUS);
      return 0;
    case WM_KEYDOWN:
      KeyDown(window, s, static_cast<int>(wParam));
      return 0;
    case WM_CHAR: {
      // A letter selects the next line that begins with it (wParam is a
      // code point; the lines are UTF-8).
      const std::string prefix = utf8::Encode(static_cast<char32_t>(wParam));
      if (wParam > ' ') {
        const int line = Find(s, s.Selected >= 0 ? s.Selected : s.CaretLine - 1, prefix.c_str());
        if (line >= 0) SelectByUser(window, s, line);
      }
      return 0;
    }
    case WM_LBUTTONDOWN: {
      if (GetFocus() != window) SetFocus(window);
      const POINT p = MousePoint(lParam);
      if (ScrollBarDown(window, s, p)) return 0;
      if (Count(s) == 0) return 0;
      // The line follows the pointer while the button is held; the parent
      // hears of it when the button is let go.
      s.Tracking = Track::Lines;
      SetCapture(window);
      if (Extended(window)) {
        ExtendedPress(s, LineAt(window, s, p), wParam);
        EnsureVisible(window, s, s.CaretLine);
        Redraw(window);
      } else {
        Select(window, s, LineAt(window, s, p));
      }
      return 0;
    }
    case WM_LBUTTONDBLCLK: {
      const POINT p = MousePoint(lParam);
      if (ScrollBarDown(window, s, p)) return 0;
      if (Count(s) == 0) return 0;
      const RECT area = LinesArea(window, s);
      if (Extended(window)) {
        ExtendedPress(s, LineAt(window, s, p), wParam);
        Redraw(window);
        if (Notifies(window)) Notify(window, LBN_SELCHANGE);
      } else {
        SelectByUser(window, s, LineAt(window, s, p));
      }
      if (Notifies(window) && p.y < area.top + (Count(s) - s.Top) * LineHeight(window, s)) Notify(window, LBN_DBLCLK);
      return 0;
    }
    case WM_MOUSEMOVE: {
      const POINT p = MousePoint(lParam);
      if (s.Tracking == Track::Lines && (wParam & MK_LBUTTON)) {
        const RECT area = LinesArea(window, s);
        if (p.y < area.top) ScrollBy(window, s, -1);
        if (p.y >= area.bottom) ScrollBy(window, s, 1);
        if (!Extended(window)) {
          Select(window, s, LineAt(window, s, p));
        } else if (!s.Toggling) {
          // A drag stretches the selection from the anchor.
          s.CaretLine = s.Selected = LineAt(window, s, p);
          SelectRange(s, s.Anchor, s.CaretLine, false);
          Redraw(window);
        }
      } else if (s.Tracking == Track::Thumb && (wParam & MK_LBUTTON)) {
        ThumbMove(window, s, p);
      }
      return 0;
    }
    case WM_LBUTTONUP: {
      // A click tells LBN_SELCHANGE even on the line already selected, so
      // a parent that acts on a click (opens a dialog) hears of every one.
      // The mouse is let go first: what the parent opens takes it.
      const bool clicked = s.Tracking == Track::Lines;
      EndTracking(window, s);
      if (clicked && (s.Selected >= 0 || Extended(window)) && Notifies(window)) Notify(window, LBN_SELCHANGE);
      return 0;
    }
    case WM_TIMER:
      if (wParam == REPEAT_TIMER) {
        SetTimer(window, REPEAT_TIMER, REPEAT_RATE, nullptr);
        RepeatTracking(window, s);
      }
      return 0;
    case LB_ADDSTRING: {
      const char* text = reinterpret_cast<const char*>(lParam);
      const int at = (GetWindowStyle(window) & LBS_SORT) ? SortedIndex(s, text) : Count(s);
      return Insert(window, s, at, text);
    }
    case LB_INSERTSTRING:
      return Insert(window, s, index, reinterpret_cast<const char*>(lParam));
    case LB_DELETESTRING: {
      if (index < 0 || index >= Count(s)) return LB_ERR;
      s.Items.erase(s.Items.begin() + index);
      if (s.Selected == index) s.Selected = -1;
      else if (s.Selected > index) --s.Selected;
      s.Anchor = -1;
      s.CaretLine = std::clamp(s.CaretLine, 0, std::max(0, Count(s) - 1));
      SetTop(window, s, s.Top);
      Redraw(window);
      return Count(s);
    }
    case LB_RESETCONTENT:
      s.Items.clear();
      s.Selected = -1;
      s.Anchor = -1;
      s.CaretLine = 0;
      s.Top = 0;
      Redraw(window);
      return 0;
    case LB_SETCURSEL:
      Select(window, s, index);
      return index >= 0 && index < Count(s) ? index : LB_ERR;
    case LB_GETCURSEL:
      if (Extended(window)) return Count(s) > 0 ? s.CaretLine : LB_ERR;
      return s.Selected >= 0 ? s.Selected : LB_ERR;
    case LB_GETSEL:
      if (index < 0 || index >= Count(s)) return LB_ERR;
      return IsSelected(window, s, index) ? 1 : 0;
    case LB_SETSEL: {
      if (!Extended(window)) return LB_ERR;
      const int line = static_cast<int>(lParam);
      if (line < -1 || line >= Count(s)) return LB_ERR;
      for (int i = 0; i < Count(s); ++i) {
        if (line == -1 || i == line) s.Items[static_cast<std::size_t>(i)].Chosen = wParam != 0;
      }
      if (line >= 0) s.CaretLine = s.Selected = s.Anchor = line;
      Redraw(window);
      return 0;
    }
    case LB_GETSELCOUNT:
      if (!Extended(window)) return LB_ERR;
      return std::count_if(s.Items.begin(), s.Items.end(), [](const Item& item) { return item.Chosen; });
    case LB_GETSELITEMS: {
      if (!Extended(window) || lParam == 0) return LB_ERR;
      int* out = reinterpret_cast<int*>(lParam);
      int n = 0;
      for (int line = 0; line < Count(s) && n < static_cast<int>(wParam); ++line) {
        if (s.Items[static_cast<std::size_t>(line)].Chosen) out[n++] = line;
      }
      return n;
    }
    case LB_GETTEXT:
      if (index < 0 || index >= Count(s) || lParam == 0) return LB_ERR;
      std::strcpy(reinterpret_cast<char*>(lParam), s.Items[static_cast<std::size_t>(index)].Text.c_str());
      return static_cast<LRESULT>(s.Items[static_cast<std::size_t>(index)].Text.size());
    case LB_GETTEXTLEN:
      if (index < 0 || index >= Count(s)) return LB_ERR;
      return static_cast<LRESULT>(s.Items[static_cast<std::size_t>(index)].Text.size());
    case LB_GETCOUNT:
      return Count(s);
    case LB_FINDSTRING:
      return Find(s, index, lParam ? reinterpret_cast<const char*>(lParam) : "");
    case LB_SELECTSTRING: {
      const int line = Find(s, index, lParam ? reinterpret_cast<const char*>(lParam) : "");
      if (line >= 0) Select(window, s, line);
      return line;
    }
    case LB_GETTOPINDEX:
      return s.Top;
    case LB_SETTOPINDEX:
      if (index < 0 || index >= std::max(1, Count(s))) return LB_ERR;
      SetTop(window, s, index);
      return 0;
    case LB_GETITEMRECT: {
      if (index < 0 || index >= Count(s) || lParam == 0) return LB_ERR;
      const RECT area = LinesArea(window, s);
      const int height = LineHeight(window, s);
      *reinterpret_cast<RECT*>(lParam) =
          RECT{area.left, area.top + (index - s.Top) * height, area.right, area.top + (index - s.Top + 1) * height};
      return 0;
    }
    case LB_GETITEMDATA:
      if (index < 0 || index >= Count(s)) return LB_ERR;
      return static_cast<LRESULT>(s.Items[static_cast<std::size_t>(index)].Data);
    case LB_SETITEMDATA:
      if (index < 0 || index >= Count(s)) return LB_ERR;
      s.Items[static_cast<std::size_t>(index)].Data = static_cast<DWORD>(lParam);
      return 0;
    case LB_GETITEMHEIGHT:
      return LineHeight(window, s);
    case LB_DIR:
      return LB_ERR;
    default:
      return DefWindowProc(window, message, wParam, lParam);
  }
}

}  // namespace controls
