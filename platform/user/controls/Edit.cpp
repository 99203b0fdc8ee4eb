// EDIT, one line: typing inserts at the caret or replaces the selection,
// Backspace and Delete, the caret keys with Shift extending the selection,
// Ctrl+A selecting all, the mouse placing the caret and dragging a
// selection, a length limit, a password style that shows one mask
// character a character, automatic horizontal scrolling that keeps the
// caret in view, and a blinking caret. No clipboard.
//
// The text is UTF-8. Positions (the caret, the selection, EM_GETSEL and
// EM_SETSEL) are byte offsets that always fall between characters, every
// move and deletion takes a whole character, and the length limit counts
// bytes but never lets a character in part of the way.
#include "platform/gdi/Gdi.h"
#include "platform/kernel/Utf8.h"
#include "platform/user/Input.h"
#include "platform/user/Paint.h"
#include "platform/user/SystemColors.h"
#include "platform/user/Timers.h"
#include "platform/user/WindowDC.h"
#include "platform/user/controls/ControlClasses.h"

#include <algorithm>
#include <cctype>

namespace controls {
namespace {

constexpr int DEFAULT_LIMIT = 30000;
constexpr UINT CARET_TIMER = 1;
constexpr UINT CARET_BLINK_MS = 530;  // Windows' default blink time
constexpr int MARGIN = 2;  // pixels between the border and the text

struct EditState {
  std::string Text;
  int Anchor = 0;  // the fixed end of the selection
  int Caret = 0;   // the moving end, where the caret is
  int Scroll = 0;  // pixels of text scrolled off to the left
  int Limit = DEFAULT_LIMIT;
  char PasswordChar = 0;
  bool Focused = false;
  bool CaretShown = true;  // the blinking caret's phase
  bool Tracking = false;
  bool Modified = false;
  HFONT Font = nullptr;
  HFONT MaskFont = nullptr;  // the larger font a password's mask is drawn in
  int SelMin() const { return std::min(Anchor, Caret); }
  int SelMax() const { return std::max(Anchor, Caret); }
};

StateTable<EditState>& States() {
  static StateTable<EditState> table;
  return table;
}

// What is drawn: the text, or the mask character for each of its characters.
std::string Shown(const EditState& s) {
  return s.PasswordChar ? std::string(utf8::Count(s.Text), s.PasswordChar) : s.Text;
}

// Where a byte offset of the text falls in what is drawn: the same offset,
// or for a password the number of characters before it.
int ShownOffset(const EditState& s, int offset) {
  if (!s.PasswordChar) return offset;
  return static_cast<int>(utf8::Count(std::string_view(s.Text).substr(0, static_cast<std::size_t>(offset))));
}

// The nearest character boundary at or before offset.
int Boundary(const std::string& text, int offset) {
  offset = std::clamp(offset, 0, static_cast<int>(text.size()));
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t next = utf8::Next(text, at);
    if (next > static_cast<std::size_t>(offset)) break;
    at = next;
  }
  return static_cast<int>(at);
}

// The font the field's text is drawn in: the control's, or for a
// password twice as large, so that its mask characters (small, high and
// close together in a small font) stand apart and can be counted.
HFONT DrawingFont(EditState& s) {
  if (!s.PasswordChar) return ControlFont(s.Font);
  if (s.MaskFont == nullptr) {
    LOGFONT log{};
    GetObject(ControlFont(s.Font), sizeof log, &log);
    log.lfHeight = log.lfHeight * 2;
    log.lfWeight = FW_NORMAL;
    s.MaskFont = CreateFontIndirect(&log);
  }
  return s.MaskFont;
}

void DropMaskFont(EditState& s) {
  if (s.MaskFont) DeleteObject(s.MaskFont);
  s.MaskFont = nullptr;
}

// A DC of the control with its font selected, released when it goes.
class FontDC {
 public:
  FontDC(HWND window, EditState& s) : window_(window), dc_(GetDC(window)) {
    old_ = SelectObject(dc_, DrawingFont(s));
  }
  ~FontDC() {
    SelectObject(dc_, old_);
    ReleaseDC(window_, dc_);
  }
  FontDC(const FontDC&) = delete;
  FontDC& operator=(const FontDC&) = delete;
  HDC Get() const { return dc_; }

 private:
  HWND window_;
  HDC dc_;
  HGDIOBJ old_;
};

int Width(HDC dc, const std::string& text, int count) {
  if (count <= 0) return 0;
  SIZE size;
  GetTextExtentPoint(dc, text.c_str(), count, &size);
  return size.cx;
}

// The client area less the margins (WS_BORDER's border lies outside it).
RECT TextArea(HWND window) {
  RECT r;
  GetClientRect(window, &r);
  return RECT{r.left + UiPixels(MARGIN), r.top, r.right - UiPixels(MARGIN), r.bottom};
}

// Scrolls so that the caret is in view: by a quarter of the width at a
// time, as Windows does, so typing does not scroll at every character.
void KeepCaretVisible(HWND window, EditState& s) {
  if (!(GetWindowStyle(window) & ES_AUTOHSCROLL)) {
    s.Scroll = 0;
    return;
  }
  FontDC dc(window, s);
  const std::string shown = Shown(s);
  const RECT area = TextArea(window);
  const int width = std::max(1, static_cast<int>(area.right - area.left));
  const int caretX = Width(dc.Get(), shown, ShownOffset(s, s.Caret));
  const int step = std::max(1, width / 4);
  if (caretX < s.Scroll) s.Scroll = std::max(0, caretX - step);
  if (caretX > s.Scroll + width - 1) s.Scroll = caretX - width + step;
  const int total = Width(dc.Get(), shown, static_cast<int>(shown.size()));
  s.Scroll = std::max(0, std::min(s.Scroll, std::max(0, total - width + 1)));
  if (caretX < s.Scroll) s.Scroll = caretX;
}

// Every change shows the caret at once and starts its blinking afresh.
void Redraw(HWND window) {
  InvalidateRect(window, nullptr, FALSE);
  EditState* s = States().Find(window);
  if (s && s->Focused) {
    s->CaretShown = true;
    SetTimer(window, CARET_TIMER, CARET_BLINK_MS, nullptr);
  }
}

void Paint(HWND window, EditState& s) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  HGDIOBJ oldFont = SelectObject(dc, DrawingFont(s));
  RECT client;
  GetClientRect(window, &client);
  HBRUSH back = ControlBrush(window, dc, CTLCOLOR_EDIT, COLOR_WINDOW);
  FillRect(dc, &client, back);
  const RECT area = TextArea(window);
  const COLORREF textColor = IsWindowEnabled(window) ? GetTextColor(dc) : GetSysColor(COLOR_GRAYTEXT);
  const std::string shown = Shown(s);
  const int height = FontHeight(dc);
  const int top = area.top + std::max(0, static_cast<int>((area.bottom - area.top) - height) / 2);
  const int x0 = area.left - s.Scroll;
  SaveDC(dc);
  IntersectClipRect(dc, area.left - (s.Scroll == 0 ? UiPixels(MARGIN) : 0), area.top, area.right, area.bottom);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, textColor);
  TextOut(dc, x0, top, shown.c_str(), static_cast<int>(shown.size()));
  const bool showSelection = s.Focused || (GetWindowStyle(window) & ES_NOHIDESEL);
  if (showSelection && s.SelMin() != s.SelMax()) {
    const int from = ShownOffset(s, s.SelMin()), to = ShownOffset(s, s.SelMax());
    const int left = x0 + Width(dc, shown, from);
    const int right = x0 + Width(dc, shown, to);
    FillColor(dc, RECT{left, top, right, top + height}, COLOR_HIGHLIGHT);
    SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    TextOut(dc, left, top, shown.c_str() + from, to - from);
  }
  if (s.Focused && s.CaretShown) {
    const int caretX = x0 + Width(dc, shown, ShownOffset(s, s.Caret));
    FillColor(dc, RECT{caretX, top, caretX + UiScale(), top + height}, COLOR_WINDOWTEXT);
  }
  RestoreDC(dc, -1);
  SelectObject(dc, oldFont);
  EndPaint(window, &paint);
}

void Changed(HWND window, EditState& s) {
  s.Modified = true;
  KeepCaretVisible(window, s);
  Notify(window, EN_UPDATE);
  Redraw(window);
  Notify(window, EN_CHANGE);
}

void MoveCaret(HWND window, EditState& s, int to, bool extend) {
  to = Boundary(s.Text, to);
  s.Caret = to;
  if (!extend) s.Anchor = to;
  KeepCaretVisible(window, s);
  Redraw(window);
}

// Without automatic scrolling the text may not grow past the control.
bool Fits(HWND window, EditState& s, const std::string& text) {
  if (GetWindowStyle(window) & ES_AUTOHSCROLL) return true;
  FontDC dc(window, s);
  const RECT area = TextArea(window);
  const std::string shown = s.PasswordChar ? std::string(utf8::Count(text), s.PasswordChar) : text;
  return Width(dc.Get(), shown, static_cast<int>(shown.size())) <= area.right - area.left - 1;
}

// Replaces the selection with text, as far as the limit lets it; false
// when nothing could go in.
bool ReplaceSelection(HWND window, EditState& s, std::string text) {
  const DWORD style = GetWindowStyle(window);
  for (char& c : text) {
    if (style & ES_UPPERCASE) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (style & ES_LOWERCASE) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  const int kept = static_cast<int>(s.Text.size()) - (s.SelMax() - s.SelMin());
  const int room = std::max(0, s.Limit - kept);
  bool cut = false;
  if (static_cast<int>(text.size()) > room) {
    text = std::string(utf8::CutToBytes(text, static_cast<std::size_t>(room)));
    cut = true;
  }
  std::string next = s.Text.substr(0, static_cast<std::size_t>(s.SelMin())) + text +
                     s.Text.substr(static_cast<std::size_t>(s.SelMax()));
  if (!Fits(window, s, next)) {
    cut = true;
    text.clear();
    next = s.Text;
  }
  if (cut) Notify(window, EN_MAXTEXT);
  if (next == s.Text && text.empty() && s.SelMin() == s.SelMax()) return false;
  const int caret = s.SelMin() + static_cast<int>(text.size());
  s.Text = std::move(next);
  s.Anchor = s.Caret = caret;
  SetWindowTitle(window, s.Text);
  Changed(window, s);
  return true;
}

void DeleteRange(HWND window, EditState& s, int from, int to) {
  from = Boundary(s.Text, from);
  to = Boundary(s.Text, to);
  if (from >= to) return;
  s.Text.erase(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
  s.Anchor = s.Caret = from;
  SetWindowTitle(window, s.Text);
  Changed(window, s);
}

bool ReadOnly(HWND window) { return (GetWindowStyle(window) & ES_READONLY) != 0; }

bool IsWordChar(char c) { return c != ' ' && c != '\t'; }

// With Ctrl the caret keys move by words: to the start of the word before
// or after the caret (a password is one word). Blanks are single bytes,
// so stepping bytes between them always stops between characters.
int WordLeft(const EditState& s) {
  if (s.PasswordChar) return 0;
  int i = s.Caret;
  while (i > 0 && !IsWordChar(s.Text[static_cast<std::size_t>(i - 1)])) --i;
  while (i > 0 && IsWordChar(s.Text[static_cast<std::size_t>(i - 1)])) --i;
  return i;
}

int Before(const EditState& s, int offset) {
  return static_cast<int>(utf8::Previous(s.Text, static_cast<std::size_t>(offset)));
}
int After(const EditState& s, int offset) {
  return static_cast<int>(utf8::Next(s.Text, static_cast<std::size_t>(offset)));
}

int WordRight(const EditState& s) {
  const int length = static_cast<int>(s.Text.size());
  if (s.PasswordChar) return length;
  int i = s.Caret;
  while (i < length && IsWordChar(s.Text[static_cast<std::size_t>(i)])) ++i;
  while (i < length && !IsWordChar(s.Text[static_cast<std::size_t>(i)])) ++i;
  return i;
}

void KeyDown(HWND window, EditState& s, int key) {
  const bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
  const bool control = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
  switch (key) {
    case VK_LEFT:
      if (control) MoveCaret(window, s, WordLeft(s), shift);
      else if (!shift && s.SelMin() != s.SelMax()) MoveCaret(window, s, s.SelMin(), false);
      else MoveCaret(window, s, Before(s, s.Caret), shift);
      break;
    case VK_RIGHT:
      if (control) MoveCaret(window, s, WordRight(s), shift);
      else if (!shift && s.SelMin() != s.SelMax()) MoveCaret(window, s, s.SelMax(), false);
      else MoveCaret(window, s, After(s, s.Caret), shift);
      break;
    case VK_HOME:
      MoveCaret(window, s, 0, shift);
      break;
    case VK_END:
      MoveCaret(window, s, static_cast<int>(s.Text.size()), shift);
      break;
    case VK_DELETE:
      if (ReadOnly(window)) break;
      if (s.SelMin() != s.SelMax()) DeleteRange(window, s, s.SelMin(), s.SelMax());
      else DeleteRange(window, s, s.Caret, After(s, s.Caret));
      break;
    case 'A':
      // Ctrl+A selects the whole field, caret at its end.
      if (!control) break;
      s.Anchor = 0;
      MoveCaret(window, s, static_cast<int>(s.Text.size()), true);
      break;
    default:
      break;
  }
}

// c is the character typed, as a Unicode code point.
void Char(HWND window, EditState& s, char32_t c) {
  if (ReadOnly(window)) return;
  if (c == VK_BACK) {
    if (s.SelMin() != s.SelMax()) DeleteRange(window, s, s.SelMin(), s.SelMax());
    else DeleteRange(window, s, Before(s, s.Caret), s.Caret);
    return;
  }
  // Enter, Tab, Esc and other control characters type nothing.
  if (c < 0x20 || (c >= 0x7F && c < 0xA0)) return;
  ReplaceSelection(window, s, utf8::Encode(c));
}

// The character boundary nearest to x (client coordinates), as a byte
// offset of the text.
int IndexAt(HWND window, EditState& s, int x) {
  FontDC dc(window, s);
  const std::string shown = Shown(s);
  const int textX = x - TextArea(window).left + s.Scroll;
  int previous = 0;
  std::size_t offset = 0;  // in the text, at the same character as at
  for (std::size_t at = 0; at < shown.size();) {
    const std::size_t next = utf8::Next(shown, at);
    const int w = Width(dc.Get(), shown, static_cast<int>(next));
    if (textX < (previous + w + 1) / 2) return static_cast<int>(offset);
    previous = w;
    at = next;
    offset = s.PasswordChar ? utf8::Next(s.Text, offset) : at;
  }
  return static_cast<int>(s.Text.size());
}

void SetText(HWND window, EditState& s, const char* text) {
  s.Text = text ? text : "";
  s.Anchor = s.Caret = 0;
  s.Scroll = 0;
  s.Modified = false;
  SetWindowTitle(window, s.Text);
  KeepCaretVisible(window, s);
  Notify(window, EN_UPDATE);
  Redraw(window);
  Notify(window, EN_CHANGE);
}

}  // namespace

LRESULT EditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) {
    EditState& s = States().Make(window);
    s.Text = GetWindowTitle(window);
    if (GetWindowStyle(window) & ES_PASSWORD) s.PasswordChar = '*';
    return 0;
  }
  EditState* state = States().Find(window);
  if (state == nullptr) return DefWindowProc(window, message, wParam, lParam);
  EditState& s = *state;
  switch (message) {
    case WM_NCDESTROY:
      DropMaskFont(s);
      States().Drop(window);
      return 0;
    case WM_PAINT:
      Paint(window, s);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_GETDLGCODE:
      return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case WM_SETTEXT:
      SetText(window, s, reinterpret_cast<const char*>(lParam));
      return TRUE;
    case WM_GETTEXT:
      return CopyText(s.Text, wParam, lParam);
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(s.Text.size());
    case WM_SETFONT:
      s.Font = reinterpret_cast<HFONT>(wParam);
      DropMaskFont(s);
      KeepCaretVisible(window, s);
      if (lParam) Redraw(window);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(s.Font);
    case WM_ENABLE:
      Redraw(window);
      return 0;
    case WM_SETFOCUS:
      s.Focused = true;
      Redraw(window);
      Notify(window, EN_SETFOCUS);
      return 0;
    case WM_TIMER:
      if (wParam == CARET_TIMER && s.Focused) {
        s.CaretShown = !s.CaretShown;
        InvalidateRect(window, nullptr, FALSE);
      }
      return 0;
    case WM_KILLFOCUS:
      KillTimer(window, CARET_TIMER);
      s.Focused = false;
      if (s.Tracking && GetCapture() == window) ReleaseCapture();
      s.Tracking = false;
      Redraw(window);
      Notify(window, EN_KILLFOCUS);
      return 0;
    case WM_KEYDOWN:
      KeyDown(window, s, static_cast<int>(wParam));
      return 0;
    case WM_CHAR:
      Char(window, s, static_cast<char32_t>(wParam));
      return 0;
    case WM_LBUTTONDOWN: {
      if (GetFocus() != window) SetFocus(window);
      const bool shift = (wParam & MK_SHIFT) != 0;
      MoveCaret(window, s, IndexAt(window, s, MousePoint(lParam).x), shift);
      s.Tracking = true;
      SetCapture(window);
      return 0;
    }
    case WM_LBUTTONDBLCLK: {
      // A double click selects the word under the pointer (a password is
      // one word).
      if (GetFocus() != window) SetFocus(window);
      const int at = IndexAt(window, s, MousePoint(lParam).x);
      int start = at, end = at;
      const int length = static_cast<int>(s.Text.size());
      if (s.PasswordChar) {
        start = 0;
        end = length;
      } else {
        while (start > 0 && IsWordChar(s.Text[static_cast<std::size_t>(start - 1)])) --start;
        while (end < length && IsWordChar(s.Text[static_cast<std::size_t>(end)])) ++end;
      }
      s.Anchor = start;
      MoveCaret(window, s, end, true);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (s.Tracking && (wParam & MK_LBUTTON)) MoveCaret(window, s, IndexAt(window, s, MousePoint(lParam).x), true);
      return 0;
    case WM_LBUTTONUP:
      if (s.Tracking && GetCapture() == window) ReleaseCapture();
      s.Tracking = false;
      return 0;
    case EM_GETSEL:
      return MAKELPARAM(static_cast<WORD>(s.SelMin()), static_cast<WORD>(s.SelMax()));
    case EM_SETSEL: {
      const int length = static_cast<int>(s.Text.size());
      const int start = Boundary(s.Text, std::min<int>(LOWORD(static_cast<std::uintptr_t>(lParam)), length));
      const int end = Boundary(s.Text, std::min<int>(HIWORD(static_cast<std::uintptr_t>(lParam)), length));
      s.Anchor = start;
      s.Caret = end;
      KeepCaretVisible(window, s);
      Redraw(window);
      return 0;
    }
    case EM_REPLACESEL:
      ReplaceSelection(window, s, lParam ? reinterpret_cast<const char*>(lParam) : "");
      return 0;
    case EM_GETMODIFY:
      return s.Modified ? TRUE : FALSE;
    case EM_SETMODIFY:
      s.Modified = wParam != 0;
      return 0;
    case EM_LIMITTEXT:
      s.Limit = wParam == 0 ? DEFAULT_LIMIT : static_cast<int>(std::min<WPARAM>(wParam, DEFAULT_LIMIT));
      return 0;
    case EM_SETPASSWORDCHAR:
      s.PasswordChar = static_cast<char>(wParam);
      KeepCaretVisible(window, s);
      Redraw(window);
      return 0;
    case EM_GETPASSWORDCHAR:
      return static_cast<unsigned char>(s.PasswordChar);
    default:
      return DefWindowProc(window, message, wParam, lParam);
  }
}

}  // namespace controls
