// COMBOBOX of the drop-down list kind: a framed field showing the selected
// string (in the highlight colour while the box has the focus) and a
// button with a down arrow at its right. A click on the field or the
// button, Alt+Down or F4 drops the list below the box; the caret keys and a
// letter change the selection while it is closed too. Enter or a click in
// the dropped list chooses, Esc or a click elsewhere closes it unchanged.
//
// CBS_SIMPLE and CBS_DROPDOWN are taken as CBS_DROPDOWNLIST: there is no
// edit field to type into, only the list to choose from.
//
// The dropped list is a LISTBOX of its own, a pop-up window owned by the
// combo box that holds the strings. It never takes the focus or the mouse:
// while it is down, the combo box keeps the focus, takes the mouse and
// moves the list's selection itself, so the keyboard and a click outside
// both reach it.
#include "platform/gdi/Gdi.h"
#include "platform/kernel/Utf8.h"
#include "platform/user/Input.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/Paint.h"
#include "platform/user/SystemColors.h"
#include "platform/user/WindowDC.h"
#include "platform/user/WindowPlacement.h"
#include "platform/user/controls/ControlClasses.h"
#include "platform/user/controls/ScrollBar.h"

#include <algorithm>
#include <vector>

namespace controls {
namespace {

constexpr int FIELD_PADDING = 3;                // pixels above and below the text inside the frame

struct ComboState {
  HWND List = nullptr;
  int Selected = -1;     // the chosen string; the list's own selection moves while it is down
  bool Dropped = false;
  bool Focused = false;
  bool Tracking = false;       // the left button is held since it went down on the box or the list
  bool ButtonPushed = false;   // the arrow button drawn pressed in
  bool DraggingThumb = false;  // the dropped list's scroll-bar thumb is held
  int ThumbGrab = 0;           // where in the thumb it was taken
  int AskedHeight = 0;         // field and dropped list, as the box was made or moved
  bool Fitting = false;        // its own resize is under way
  HFONT Font = nullptr;
};

StateTable<ComboState>& States() {
  static StateTable<ComboState> table;
  return table;
}

void Redraw(HWND window) { InvalidateRect(window, nullptr, FALSE); }

int Count(const ComboState& s) { return static_cast<int>(SendMessage(s.List, LB_GETCOUNT, 0, 0)); }

int FieldHeight(HWND window, const ComboState& s) {
  HDC dc = GetDC(window);
  HGDIOBJ old = SelectObject(dc, ControlFont(s.Font));
  const int height = FontHeight(dc);
  SelectObject(dc, old);
  ReleaseDC(window, dc);
  return height + UiPixels(2 * FIELD_PADDING + 2);
}

// The window is as high as its field; what else it was asked for is the
// dropped list's.
void FitField(HWND window, ComboState& s) {
  RECT outer, client;
  GetWindowRect(window, &outer);
  GetClientRect(window, &client);
  const int height = FieldHeight(window, s) + (outer.bottom - outer.top) - client.bottom;
  if (height == outer.bottom - outer.top) return;
  POINT topLeft{outer.left, outer.top};
  if (HWND parent = GetParent(window)) ScreenToClient(parent, &topLeft);
  s.Fitting = true;
  MoveWindow(window, topLeft.x, topLeft.y, outer.right - outer.left, height, TRUE);
  s.Fitting = false;
}

RECT ButtonRect(HWND window) {
  RECT r;
  GetClientRect(window, &r);
  return RECT{std::max(r.left, r.right - ScrollBarWidth()), r.top, r.right, r.bottom};
}

std::string ItemText(const ComboState& s, int index) {
  const LRESULT length = SendMessage(s.List, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
  if (length == LB_ERR) return "";
  std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
  SendMessage(s.List, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer.data()));
  return std::string(buffer.data(), static_cast<std::size_t>(length));
}

// ---- drawing ----

// The combo box's arrow: a black triangle pointing down over a bar.
void ComboArrow(HDC dc, const RECT& box) {
  const int px = UiScale();
  const int cx = box.left + (box.right - box.left - px) / (2 * px) * px;
  const int top = box.top + (box.bottom - box.top - 6 * px) / (2 * px) * px;
  for (int row = 0; row < 4; ++row) {
    const int half = (3 - row) * px;
    FillColor(dc, RECT{cx - half, top + row * px, cx + half + px, top + (row + 1) * px}, COLOR_BTNTEXT);
  }
  FillColor(dc, RECT{cx - 3 * px, top + 5 * px, cx + 4 * px, top + 6 * px}, COLOR_BTNTEXT);
}

void PaintButton(HWND window, HDC dc, const ComboState& s) {
  const RECT box = ButtonRect(window);
  const int px = UiScale();
  FrameColor(dc, box, COLOR_WINDOWFRAME, px);
  const RECT inside{box.left + px, box.top + px, box.right - px, box.bottom - px};
  int shift = 0;
  if (s.ButtonPushed) {
    FillColor(dc, inside, COLOR_BTNFACE);
    FillColor(dc, RECT{inside.left, inside.top, inside.right, inside.top + px}, COLOR_BTNSHADOW);
    FillColor(dc, RECT{inside.left, inside.top, inside.left + px, inside.bottom}, COLOR_BTNSHADOW);
    shift = px;
  } else {
    RaisedFace(dc, inside, 2 * px);
  }
  ComboArrow(dc, RECT{inside.left + shift, inside.top + shift, inside.right + shift, inside.bottom + shift});
}

void PaintField(HWND window, HDC dc, const ComboState& s) {
  RECT client;
  GetClientRect(window, &client);
  const int px = UiScale();
  const RECT field{client.left, client.top, ButtonRect(window).left + px, client.bottom};
  HBRUSH back = ControlBrush(window, dc, CTLCOLOR_EDIT, COLOR_WINDOW);
  const RECT inside{field.left + px, field.top + px, field.right - px, field.bottom - px};
  FillRect(dc, &inside, back);
  FrameColor(dc, field, COLOR_WINDOWFRAME, px);
  const RECT textArea{inside.left + px, inside.top + px, inside.right - px, inside.bottom - px};
  const bool enabled = IsWindowEnabled(window) != FALSE;
  const bool highlighted = s.Focused && enabled;
  if (highlighted) FillColor(dc, textArea, COLOR_HIGHLIGHT);
  const std::string text = ItemText(s, s.Selected);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, highlighted ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                   : enabled   ? GetTextColor(dc)
                               : GetSysColor(COLOR_GRAYTEXT));
  SaveDC(dc);
  IntersectClipRect(dc, textArea.left, textArea.top, textArea.right, textArea.bottom);
  const int y = textArea.top + ((textArea.bottom - textArea.top) - FontHeight(dc)) / 2;
  TextOut(dc, textArea.left + px, y, text.c_str(), static_cast<int>(text.size()));
  RestoreDC(dc, -1);
  if (highlighted) DrawFocusRect(dc, textArea);
}

void Paint(HWND window, ComboState& s) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  HGDIOBJ oldFont = SelectObject(dc, ControlFont(s.Font));
  PaintField(window, dc, s);
  PaintButton(window, dc, s);
  SelectObject(dc, oldFont);
  EndPaint(window, &paint);
}

// ---- the dropped list ----

// Below the box, as wide, as high as the strings up to what the box was
// asked for; above it when the screen ends first.
void PlaceList(HWND window, const ComboState& s) {
  RECT box, screen;
  GetWindowRect(window, &box);
  GetWindowRect(GetDesktopWindow(), &screen);
  const int line = std::max(1, static_cast<int>(SendMessage(s.List, LB_GETITEMHEIGHT, 0, 0)));
  const int room = std::max(line, s.AskedHeight - static_cast<int>(box.bottom - box.top) - 2);
  const int lines = std::clamp(Count(s), 1, std::max(1, room / line));
  const int height = lines * line + 2;
  int y = box.bottom;
  if (y + height > screen.bottom && box.top - height >= screen.top) y = box.top - height;
  SetWindowPos(s.List, HWND_TOPMOST, box.left, y, box.right - box.left, height, SWP_NOACTIVATE);
}

void Drop(HWND window, ComboState& s) {
  if (s.Dropped) return;
  Notify(window, CBN_DROPDOWN);
  if (!IsWindow(window)) return;
  SendMessage(s.List, LB_SETCURSEL, static_cast<WPARAM>(s.Selected), 0);
  PlaceList(window, s);
  if (s.Selected >= 0) SendMessage(s.List, LB_SETTOPINDEX, static_cast<WPARAM>(s.Selected), 0);
  s.Dropped = true;
  ShowWindow(s.List, SW_SHOWNA);
  SetCapture(window);
  Redraw(window);
}

// Closes the list; with choose, the string selected in it becomes the
// box's. CBN_CLOSEUP comes first, so a parent that acts on CBN_SELCHANGE
// finds the list closed.
void CloseUp(HWND window, ComboState& s, bool choose) {
  if (!s.Dropped) return;
  s.Dropped = false;
  s.Tracking = false;
  s.ButtonPushed = false;
  s.DraggingThumb = false;
  ShowWindow(s.List, SW_HIDE);
  if (GetCapture() == window) ReleaseCapture();
  const int picked = static_cast<int>(SendMessage(s.List, LB_GETCURSEL, 0, 0));
  const bool changed = choose && picked >= 0 && picked != s.Selected;
  if (changed) s.Selected = picked;
  SendMessage(s.List, LB_SETCURSEL, static_cast<WPARAM>(s.Selected), 0);
  Redraw(window);
  Notify(window, CBN_CLOSEUP);
  if (changed && IsWindow(window)) Notify(window, CBN_SELCHANGE);
}

// A point of the box's client area in the list's client coordinates.
POINT InListClient(HWND window, const ComboState& s, POINT p) {
  ClientToScreen(window, &p);
  ScreenToClient(s.List, &p);
  return p;
}

int ListLineHeight(const ComboState& s) {
  return std::max(1, static_cast<int>(SendMessage(s.List, LB_GETITEMHEIGHT, 0, 0)));
}

// The dropped list's scroll bar when its strings do not all fit, laid out
// as the list box lays it out; false when it has none.
bool ListScrollBar(const ComboState& s, ScrollBarGeometry* bar) {
  RECT client;
  GetClientRect(s.List, &client);
  const int visible = std::max(1, static_cast<int>(client.bottom) / ListLineHeight(s));
  if (Count(s) <= visible) return false;
  const int out = UiScale();
  const RECT area{client.right + out - ScrollBarWidth(), client.top - out, client.right + out, client.bottom + out};
  *bar = ScrollBarGeometry(area, static_cast<int>(SendMessage(s.List, LB_GETTOPINDEX, 0, 0)), Count(s) - visible);
  return true;
}

// A press on the dropped list's scroll bar: the arrows scroll a line, the
// areas beside the thumb a page, and the thumb is taken to be dragged.
// False when the point is not on the bar.
bool ListScrollBarDown(ComboState& s, POINT inList) {
  ScrollBarGeometry bar(RECT{}, 0, 0);
  if (!ListScrollBar(s, &bar) || !PointIn(bar.Area(), inList)) return false;
  RECT client;
  GetClientRect(s.List, &client);
  const int page = std::max(1, static_cast<int>(client.bottom) / ListLineHeight(s) - 1);
  const int top = static_cast<int>(SendMessage(s.List, LB_GETTOPINDEX, 0, 0));
  int to = top;
  switch (bar.PartAt(inList)) {
    case ScrollBarPart::UpArrow: to = top - 1; break;
    case ScrollBarPart::DownArrow: to = top + 1; break;
    case ScrollBarPart::PageUp: to = top - page; break;
    case ScrollBarPart::PageDown: to = top + page; break;
    case ScrollBarPart::Thumb:
      s.DraggingThumb = true;
      s.ThumbGrab = inList.y - bar.Thumb().top;
      return true;
    case ScrollBarPart::None: return true;
  }
  const int last = std::max(0, Count(s) - 1);
  SendMessage(s.List, LB_SETTOPINDEX, static_cast<WPARAM>(std::clamp(to, 0, last)), 0);
  return true;
}

void ListThumbMove(const ComboState& s, POINT inList) {
  ScrollBarGeometry bar(RECT{}, 0, 0);
  if (!ListScrollBar(s, &bar)) return;
  const int top = bar.PositionOfThumbTop(bar.ClampThumbTop(inList.y - s.ThumbGrab));
  SendMessage(s.List, LB_SETTOPINDEX, static_cast<WPARAM>(top), 0);
}

// The list's line under a point of the box's client area; -1 when the
// point is not on one of its strings.
int ListLineAt(HWND window, const ComboState& s, POINT p) {
  p = InListClient(window, s, p);
  RECT client;
  GetClientRect(s.List, &client);
  ScrollBarGeometry bar(RECT{}, 0, 0);
  if (ListScrollBar(s, &bar)) client.right = bar.Area().left;
  if (!PointIn(client, p)) return -1;
  const int line = static_cast<int>(SendMessage(s.List, LB_GETTOPINDEX, 0, 0)) + p.y / ListLineHeight(s);
  return line < Count(s) ? line : -1;
}

bool InList(HWND window, const ComboState& s, POINT p) {
  ClientToScreen(window, &p);
  RECT outer;
  GetWindowRect(s.List, &outer);
  return PointIn(outer, p);
}

// ---- the user's choices ----

void SelectByUser(HWND window, ComboState& s, int index) {
  index = std::clamp(index, 0, Count(s) - 1);
  if (index == s.Selected) return;
  s.Selected = index;
  SendMessage(s.List, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
  Redraw(window);
  Notify(window, CBN_SELCHANGE);
}

// The caret keys move the selection: the box's own while closed, the
// list's while it is down (chosen on Enter).
void KeyDown(HWND window, ComboState& s, int key) {
  switch (key) {
    case VK_F4:
      if (s.Dropped) CloseUp(window, s, true);
      else Drop(window, s);
      return;
    case VK_RETURN:
      CloseUp(window, s, true);
      return;
    case VK_ESCAPE:
      CloseUp(window, s, false);
      return;
    default:
      break;
  }
  if (Count(s) == 0) return;
  if (s.Dropped) {
    // The list moves its own selection and keeps it in view.
    if (SendMessage(s.List, LB_GETCURSEL, 0, 0) == LB_ERR && (key == VK_UP || key == VK_DOWN)) {
      SendMessage(s.List, LB_SETCURSEL, 0, 0);
    } else {
      SendMessage(s.List, WM_KEYDOWN, static_cast<WPARAM>(key), 0);
    }
    return;
  }
  const int from = s.Selected;
  int to = from;
  switch (key) {
    case VK_UP:
    case VK_LEFT: to = from < 0 ? 0 : from - 1; break;
    case VK_DOWN:
    case VK_RIGHT: to = from + 1; break;
    case VK_HOME:
    case VK_PRIOR: to = 0; break;
    case VK_END:
    case VK_NEXT: to = Count(s) - 1; break;
    default: return;
  }
  SelectByUser(window, s, to);
}

// A letter selects the next string that begins with it.
void Char(HWND window, ComboState& s, char32_t letter) {
  if (letter <= ' ') return;
  const std::string prefix = utf8::Encode(letter);
  const int current = s.Dropped ? static_cast<int>(SendMessage(s.List, LB_GETCURSEL, 0, 0)) : s.Selected;
  const int found = static_cast<int>(
      SendMessage(s.List, LB_FINDSTRING, static_cast<WPARAM>(current), reinterpret_cast<LPARAM>(prefix.c_str())));
  if (found < 0) return;
  if (s.Dropped) SendMessage(s.List, LB_SETCURSEL, static_cast<WPARAM>(found), 0);
  else SelectByUser(window, s, found);
}

void ButtonDown(HWND window, ComboState& s, POINT p) {
  if (GetFocus() != window) SetFocus(window);
  if (!IsWindow(window)) return;
  if (s.Dropped) {
    if (InList(window, s, p)) {
      if (ListScrollBarDown(s, InListClient(window, s, p))) return;
      s.Tracking = true;
      const int line = ListLineAt(window, s, p);
      if (line >= 0) SendMessage(s.List, LB_SETCURSEL, static_cast<WPARAM>(line), 0);
    } else {
      CloseUp(window, s, false);  // on the box itself or anywhere else
    }
    return;
  }
  RECT client;
  GetClientRect(window, &client);
  if (!PointIn(client, p)) return;
  s.ButtonPushed = PointIn(ButtonRect(window), p);
  s.Tracking = true;
  Drop(window, s);
}

}  // namespace

LRESULT ComboBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) {
    ComboState& s = States().Make(window);
    s.AskedHeight = reinterpret_cast<const CREATESTRUCT*>(lParam)->cy;
    const DWORD listStyle = WS_POPUP | WS_BORDER | WS_VSCROLL | LBS_NOINTEGRALHEIGHT |
                            ((GetWindowStyle(window) & CBS_SORT) ? LBS_SORT : 0);
    s.List = CreateWindow("LISTBOX", "", listStyle, 0, 0, 10, 10, window, 0, nullptr, nullptr);
    if (s.List == nullptr) return -1;
    FitField(window, s);
    return 0;
  }
  ComboState* state = States().Find(window);
  if (state == nullptr) return DefWindowProc(window, message, wParam, lParam);
  ComboState& s = *state;
  const int index = static_cast<int>(static_cast<short>(LOWORD(wParam)));
  switch (message) {
    case WM_DESTROY:
      if (GetCapture() == window) ReleaseCapture();
      DestroyWindow(s.List);
      return 0;
    case WM_NCDESTROY:
      States().Drop(window);
      return 0;
    case WM_PAINT:
      Paint(window, s);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_GETDLGCODE: {
      // While the list is down, Enter and Esc are the box's, not the dialog's.
      const MSG* msg = reinterpret_cast<const MSG*>(lParam);
      if (s.Dropped && msg && msg->message == WM_KEYDOWN &&
          (msg->wParam == static_cast<WPARAM>(VK_RETURN) || msg->wParam == static_cast<WPARAM>(VK_ESCAPE))) {
        return DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_WANTMESSAGE;
      }
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    }
    case WM_GETTEXT:
      return CopyText(ItemText(s, s.Selected), wParam, lParam);
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(ItemText(s, s.Selected).size());
    case WM_SETFONT:
      s.Font = reinterpret_cast<HFONT>(wParam);
      SendMessage(s.List, WM_SETFONT, wParam, 0);
      FitField(window, s);
      if (lParam) Redraw(window);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(s.Font);
    case WM_SIZE:
      if (!s.Fitting) {
        RECT outer;
        GetWindowRect(window, &outer);
        s.AskedHeight = outer.bottom - outer.top;
        FitField(window, s);
      }
      return 0;
    case WM_SHOWWINDOW:
      if (!wParam) CloseUp(window, s, false);
      return DefWindowProc(window, message, wParam, lParam);
    case WM_ENABLE:
      if (!wParam) CloseUp(window, s, false);
      Redraw(window);
      return 0;
    case WM_SETFOCUS:
      s.Focused = true;
      Redraw(window);
      Notify(window, CBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      CloseUp(window, s, false);
      s.Focused = false;
      Redraw(window);
      Notify(window, CBN_KILLFOCUS);
      return 0;
    case WM_KEYDOWN:
      KeyDown(window, s, static_cast<int>(wParam));
      return 0;
    case WM_SYSKEYDOWN:
      // Alt+Down or Alt+Up drops the list or closes it, choosing.
      if (wParam == static_cast<WPARAM>(VK_DOWN) || wParam == static_cast<WPARAM>(VK_UP)) {
        KeyDown(window, s, VK_F4);
        return 0;
      }
      return DefWindowProc(window, message, wParam, lParam);
    case WM_CHAR:
      Char(window, s, static_cast<char32_t>(wParam));
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      ButtonDown(window, s, MousePoint(lParam));
      return 0;
    case WM_MOUSEMOVE: {
      const POINT p = MousePoint(lParam);
      if (s.DraggingThumb && (wParam & MK_LBUTTON)) ListThumbMove(s, InListClient(window, s, p));
      if (!s.Tracking || !(wParam & MK_LBUTTON)) return 0;
      if (s.Dropped) {
        const int line = ListLineAt(window, s, p);
        if (line >= 0) SendMessage(s.List, LB_SETCURSEL, static_cast<WPARAM>(line), 0);
      }
      const bool pushed = s.ButtonPushed && PointIn(ButtonRect(window), p);
      if (pushed != s.ButtonPushed) {
        s.ButtonPushed = pushed;
        Redraw(window);
      }
      return 0;
    }
    case WM_LBUTTONUP: {
      // Let go on a string of the list, the string is chosen; let go
      // elsewhere after the press that dropped it, the list stays down.
      const bool tracking = s.Tracking;
      s.Tracking = false;
      s.DraggingThumb = false;
      if (s.ButtonPushed) {
        s.ButtonPushed = false;
        Redraw(window);
      }
      if (tracking && s.Dropped && ListLineAt(window, s, MousePoint(lParam)) >= 0) CloseUp(window, s, true);
      return 0;
    }
    case CB_ADDSTRING:
      return SendMessage(s.List, LB_ADDSTRING, 0, lParam);
    case CB_INSERTSTRING: {
      const LRESULT at = SendMessage(s.List, LB_INSERTSTRING, wParam, lParam);
      if (at >= 0 && s.Selected >= at) ++s.Selected;
      return at;
    }
    case CB_DELETESTRING: {
      const LRESULT left = SendMessage(s.List, LB_DELETESTRING, wParam, 0);
      if (left == LB_ERR) return CB_ERR;
      if (s.Selected == index) s.Selected = -1;
      else if (s.Selected > index) --s.Selected;
      Redraw(window);
      return left;
    }
    case CB_RESETCONTENT:
      SendMessage(s.List, LB_RESETCONTENT, 0, 0);
      s.Selected = -1;
      Redraw(window);
      return CB_OKAY;
    case CB_GETCOUNT:
      return Count(s);
    case CB_GETCURSEL:
      return s.Selected >= 0 ? s.Selected : CB_ERR;
    case CB_SETCURSEL:
      s.Selected = index >= 0 && index < Count(s) ? index : -1;
      SendMessage(s.List, LB_SETCURSEL, static_cast<WPARAM>(s.Selected), 0);
      Redraw(window);
      return s.Selected >= 0 ? s.Selected : CB_ERR;
    case CB_GETLBTEXT:
      return SendMessage(s.List, LB_GETTEXT, wParam, lParam);
    case CB_GETLBTEXTLEN:
      return SendMessage(s.List, LB_GETTEXTLEN, wParam, 0);
    case CB_GETITEMDATA:
      return SendMessage(s.List, LB_GETITEMDATA, wParam, 0);
    case CB_SETITEMDATA:
      return SendMessage(s.List, LB_SETITEMDATA, wParam, lParam);
    case CB_SHOWDROPDOWN:
      if (wParam) Drop(window, s);
      else CloseUp(window, s, false);
      return TRUE;
    case CB_GETDROPPEDSTATE:
      return s.Dropped ? TRUE : FALSE;
    default:
      return DefWindowProc(window, message, wParam, lParam);
  }
}

}  // namespace controls
