/*
 * Draws a grid of colour cells as a child control and lets one cell be picked with the mouse or
 * the keyboard. GridProc keeps a GridState for each window from WM_CREATE to WM_NCDESTROY, and the
 * owner fills it with COLOR_GRID_SETCOLORS. Painting and hit testing both take their bounds from
 * CellRect, so a click lands on the cell that is drawn there. Clicks and keys end in Select, which
 * tells the parent through WM_COMMAND; COLOR_GRID_SETSEL takes the same path silently.
 * RegisterColorGridClass must run before such a window is created.
 */
#include "platform/commdlg/ColorGrid.h"

#include "platform/gdi/Gdi.h"
#include "platform/user/Controls.h"
#include "platform/user/Cursor.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/Paint.h"
#include "platform/user/Scale.h"
#include "platform/user/SystemColors.h"
#include "platform/user/Window.h"

#include <algorithm>
#include <map>
#include <vector>

namespace commdlg {
namespace {

struct GridState {
  std::vector<COLORREF> Colors;
  // The index into Colors, or -1 for none.
  int Selected = -1;
  bool Focused = false;
};

std::map<HWND, GridState>& States() {
  static std::map<HWND, GridState> states;
  return states;
}

// Eight cells a row; fewer colours make one row of as many cells.
int Columns(const GridState& s) {
  // The lower bound of 1 keeps an empty grid from dividing by zero in Rows and CellRect.
  return std::clamp(static_cast<int>(s.Colors.size()), 1, COLOR_GRID_COLUMNS);
}

int Rows(const GridState& s) {
  // Rounds up: 48 colours in 8 columns give (48 + 7) / 8 = 6 rows, and 3 colours in 3 columns give
  // (3 + 2) / 3 = 1.
  return std::max(1, (static_cast<int>(s.Colors.size()) + Columns(s) - 1) / Columns(s));
}

RECT CellRect(HWND window, const GridState& s, int index) {
  RECT client;
  GetClientRect(window, &client);
  const int columns = Columns(s), rows = Rows(s);
  const int column = index % columns, row = index / columns;
  // Multiplying before dividing spreads the leftover pixels and lets neighbours share an edge. A
  // width of 100 in 8 columns has its edges at 0, 12, 25, 37, 50, 62, 75, 87 and 100.
  return RECT{client.right * column / columns, client.bottom * row / rows, client.right * (column + 1) / columns,
              client.bottom * (row + 1) / rows};
}

int CellAt(HWND window, const GridState& s, POINT p) {
  for (int i = 0; i < static_cast<int>(s.Colors.size()); ++i) {
    const RECT r = CellRect(window, s, i);
    // Right and bottom are exclusive, so a point on a shared edge belongs to one cell only.
    if (p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom) return i;
  }
  return -1;
}

// Every other pixel of r's outline black (at the UI scale a dot and the
// line are that many pixels across).
void DottedFrame(HDC dc, const RECT& r) {
  const int px = UiScale();
  auto dot = [dc, &r, px](int x, int y) {
    for (int yy = y; yy < std::min<int>(y + px, r.bottom); ++yy) {
      for (int xx = x; xx < std::min<int>(x + px, r.right); ++xx) SetPixel(dc, xx, yy, 0);
    }
  };
  for (int x = r.left; x < r.right; x += 2 * px) {
    dot(x, r.top);
    dot(x, r.bottom - px);
  }
  for (int y = r.top; y < r.bottom; y += 2 * px) {
    dot(r.left, y);
    dot(r.right - px, y);
  }
}

// A frame width pixels thick just inside r.
void Frame(HDC dc, const RECT& r, HBRUSH brush, int width) {
  for (int i = 0; i < width; ++i) {
    const RECT ring{r.left + i, r.top + i, r.right - i, r.bottom - i};
    FrameRect(dc, &ring, brush);
  }
}

// A cell: its colour in a thin black frame three pixels in; the selected
// one framed two pixels thick round it, dotted round that with the focus.
void Paint(HWND window, const GridState& s) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  RECT client;
  GetClientRect(window, &client);
  // The parent is asked for the background brush, as for a button, so the gaps between swatches
  // match the dialog.
  HBRUSH back = reinterpret_cast<HBRUSH>(SendMessage(GetParent(window), WM_CTLCOLOR, reinterpret_cast<WPARAM>(dc),
                                                     CommandLParam(window, CTLCOLOR_BTN)));
  FillRect(dc, &client, back ? back : GetSysColorBrush(COLOR_WINDOW));
  HBRUSH frame = GetSysColorBrush(COLOR_WINDOWFRAME);
  const int px = UiScale();
  for (int i = 0; i < static_cast<int>(s.Colors.size()); ++i) {
    const RECT r = CellRect(window, s, i);
    const RECT swatch{r.left + 3 * px, r.top + 3 * px, r.right - 3 * px, r.bottom - 3 * px};
    Frame(dc, swatch, frame, px);
    HBRUSH fill = CreateSolidBrush(s.Colors[static_cast<std::size_t>(i)]);
    const RECT inside{swatch.left + px, swatch.top + px, swatch.right - px, swatch.bottom - px};
    FillRect(dc, &inside, fill);
    DeleteObject(fill);
    // The rings don't overlap: at scale 1 the dots take pixel 0 from the cell's edge, this frame
    // pixels 1 and 2, the thin frame pixel 3, and the colour starts at 4.
    if (i == s.Selected) Frame(dc, RECT{r.left + px, r.top + px, r.right - px, r.bottom - px}, frame, 2 * px);
  }
  // With nothing selected the dots go round cell 0, the cell that Key selects first.
  if (s.Focused) DottedFrame(dc, s.Selected >= 0 ? CellRect(window, s, s.Selected) : CellRect(window, s, 0));
  EndPaint(window, &paint);
}

void Select(HWND window, GridState& s, int index, bool tell) {
  // An index past the end becomes the last cell and one below -1 becomes none; an empty grid can
  // only have none.
  index = std::clamp(index, -1, static_cast<int>(s.Colors.size()) - 1);
  const bool changed = index != s.Selected;
  // Stored before the parent is told, because the parent reads it back with COLOR_GRID_GETSEL
  // while handling the notification.
  s.Selected = index;
  InvalidateRect(window, nullptr, FALSE);
  if (tell && changed && GetParent(window)) {
    SendMessage(GetParent(window), WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(window)),
                CommandLParam(window, COLOR_GRID_SELCHANGE));
  }
}

void Key(HWND window, GridState& s, int key) {
  const int count = static_cast<int>(s.Colors.size());
  if (count == 0) return;
  const int from = std::max(0, s.Selected);
  int to = from;
  switch (key) {
    case VK_LEFT: to = from - 1; break;
    case VK_RIGHT: to = from + 1; break;
    case VK_UP: to = from - Columns(s); break;
    case VK_DOWN: to = from + Columns(s); break;
    case VK_HOME: to = 0; break;
    case VK_END: to = count - 1; break;
    default: return;
  }
  // With no selection yet, each of the keys above picks the first cell, End included.
  if (s.Selected < 0) to = 0;
  // A move off the grid is dropped rather than wrapped. With 16 colours, Up from cell 9 gives 1,
  // but Up from 1 gives -7 and does nothing. Left from 8 does go to 7, the end of the row above.
  if (to < 0 || to >= count) return;
  Select(window, s, to, true);
}

LRESULT GridProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) {
    States()[window] = GridState{};
    return 0;
  }
  auto found = States().find(window);
  // Messages that come before WM_CREATE have no state yet and get the default handling.
  if (found == States().end()) return DefWindowProc(window, message, wParam, lParam);
  GridState& s = found->second;
  switch (message) {
    case WM_NCDESTROY:
      States().erase(found);
      return 0;
    case WM_PAINT:
      Paint(window, s);
      return 0;
    case WM_ERASEBKGND:
      // Paint fills the whole client area itself, so nothing is erased beforehand.
      return 1;
    case WM_GETDLGCODE:
      // Keeps the dialog manager from using the arrow keys to move between controls; Tab still
      // leaves the grid.
      return DLGC_WANTARROWS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      s.Focused = message == WM_SETFOCUS;
      InvalidateRect(window, nullptr, FALSE);
      return 0;
    case WM_KEYDOWN:
      Key(window, s, static_cast<int>(wParam));
      return 0;
    case WM_LBUTTONDOWN:
    // With CS_DBLCLKS the second of two quick clicks arrives as this message, and it should select
    // like the first.
    case WM_LBUTTONDBLCLK: {
      if (GetFocus() != window) SetFocus(window);
      const POINT p{static_cast<short>(LOWORD(static_cast<std::uintptr_t>(lParam))),
                    static_cast<short>(HIWORD(static_cast<std::uintptr_t>(lParam)))};
      const int cell = CellAt(window, s, p);
      if (cell >= 0) Select(window, s, cell, true);
      return 0;
    }
    case COLOR_GRID_SETCOLORS: {
      const auto* colors = reinterpret_cast<const COLORREF*>(lParam);
      // The colours are copied, so the sender's array need not outlive the message. The selection
      // stays as it is.
      s.Colors.assign(colors, colors + wParam);
      for (COLORREF& c : s.Colors) c &= 0x00FFFFFF;
      InvalidateRect(window, nullptr, FALSE);
      return 0;
    }
    case COLOR_GRID_SETSEL:
      // The sender's -1 arrives as a huge unsigned value; the signed casts bring it back to -1.
      Select(window, s, static_cast<int>(static_cast<std::intptr_t>(wParam)), false);
      return 0;
    case COLOR_GRID_GETSEL:
      return s.Selected;
    default:
      return DefWindowProc(window, message, wParam, lParam);
  }
}

}  // namespace

void RegisterColorGridClass() {
  WNDCLASS wc;
  // Already registered, so calling this before every dialog does no harm.
  if (GetClassInfo(nullptr, COLOR_GRID_CLASS, &wc)) return;
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = GridProc;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.lpszClassName = COLOR_GRID_CLASS;
  RegisterClass(wc);
}

}  // namespace commdlg
