#include "platform/commdlg/ColorGrid.h"

#include "platform/gdi/Gdi.h"
#include "platform/user/Controls.h"
#include "platform/user/Cursor.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/Paint.h"
#include "platform/user/SystemColors.h"
#include "platform/user/Window.h"

#include <algorithm>
#include <map>
#include <vector>

namespace commdlg {
namespace {

struct GridState {
  std::vector<COLORREF> Colors;
  int Selected = -1;
  bool Focused = false;
};

std::map<HWND, GridState>& States() {
  static std::map<HWND, GridState> states;
  return states;
}

// Eight cells a row; fewer colours make one row of as many cells.
int Columns(const GridState& s) {
  return std::clamp(static_cast<int>(s.Colors.size()), 1, COLOR_GRID_COLUMNS);
}

int Rows(const GridState& s) {
  return std::max(1, (static_cast<int>(s.Colors.size()) + Columns(s) - 1) / Columns(s));
}

RECT CellRect(HWND window, const GridState& s, int index) {
  RECT client;
  GetClientRect(window, &client);
  const int columns = Columns(s), rows = Rows(s);
  const int column = index % columns, row = index / columns;
  return RECT{client.right * column / columns, client.bottom * row / rows, client.right * (column + 1) / columns,
              client.bottom * (row + 1) / rows};
}

int CellAt(HWND window, const GridState& s, POINT p) {
  for (int i = 0; i < static_cast<int>(s.Colors.size()); ++i) {
    const RECT r = CellRect(window, s, i);
    if (p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom) return i;
  }
  return -1;
}

void DottedFrame(HDC dc, const RECT& r) {
  for (int x = r.left; x < r.right; x += 2) {
    SetPixel(dc, x, r.top, 0);
    SetPixel(dc, x, r.bottom - 1, 0);
  }
  for (int y = r.top; y < r.bottom; y += 2) {
    SetPixel(dc, r.left, y, 0);
    SetPixel(dc, r.right - 1, y, 0);
  }
}

// A cell: its colour in a thin black frame three pixels in; the selected
// one framed two pixels thick round it, dotted round that with the focus.
void Paint(HWND window, const GridState& s) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  RECT client;
  GetClientRect(window, &client);
  HBRUSH back = reinterpret_cast<HBRUSH>(SendMessage(GetParent(window), WM_CTLCOLOR, reinterpret_cast<WPARAM>(dc),
                                                     CommandLParam(window, CTLCOLOR_BTN)));
  FillRect(dc, &client, back ? back : GetSysColorBrush(COLOR_WINDOW));
  HBRUSH frame = GetSysColorBrush(COLOR_WINDOWFRAME);
  for (int i = 0; i < static_cast<int>(s.Colors.size()); ++i) {
    const RECT r = CellRect(window, s, i);
    const RECT swatch{r.left + 3, r.top + 3, r.right - 3, r.bottom - 3};
    FrameRect(dc, &swatch, frame);
    HBRUSH fill = CreateSolidBrush(s.Colors[static_cast<std::size_t>(i)]);
    const RECT inside{swatch.left + 1, swatch.top + 1, swatch.right - 1, swatch.bottom - 1};
    FillRect(dc, &inside, fill);
    DeleteObject(fill);
    if (i == s.Selected) {
      const RECT outer{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
      const RECT second{r.left + 2, r.top + 2, r.right - 2, r.bottom - 2};
      FrameRect(dc, &outer, frame);
      FrameRect(dc, &second, frame);
    }
  }
  if (s.Focused) DottedFrame(dc, s.Selected >= 0 ? CellRect(window, s, s.Selected) : CellRect(window, s, 0));
  EndPaint(window, &paint);
}

void Select(HWND window, GridState& s, int index, bool tell) {
  index = std::clamp(index, -1, static_cast<int>(s.Colors.size()) - 1);
  const bool changed = index != s.Selected;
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
  if (s.Selected < 0) to = 0;
  if (to < 0 || to >= count) return;
  Select(window, s, to, true);
}

LRESULT GridProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) {
    States()[window] = GridState{};
    return 0;
  }
  auto found = States().find(window);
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
      return 1;
    case WM_GETDLGCODE:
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
      s.Colors.assign(colors, colors + wParam);
      for (COLORREF& c : s.Colors) c &= 0x00FFFFFF;
      InvalidateRect(window, nullptr, FALSE);
      return 0;
    }
    case COLOR_GRID_SETSEL:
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
  if (GetClassInfo(nullptr, COLOR_GRID_CLASS, &wc)) return;
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = GridProc;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.lpszClassName = COLOR_GRID_CLASS;
  RegisterClass(wc);
}

}  // namespace commdlg
