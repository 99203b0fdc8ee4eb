// ChooseColor: the 48 basic colours and the 16 custom colours as swatches
// (owner-drawn buttons) to click or reach with Tab and the arrow keys; the
// selected one has a thick black frame. OK gives the selected colour (or,
// with none selected, the initial one). There is no "Define Custom
// Colors" part: the custom colours are shown as the caller gave them.
#include "platform/commdlg/CommonDialog.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/Controls.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/Paint.h"
#include "platform/user/SystemColors.h"

#include <array>
#include <map>

namespace commdlg {
namespace {

constexpr std::array<COLORREF, BASIC_COLOR_COUNT> BASIC_COLORS = {
    RGB(255, 128, 128), RGB(255, 255, 128), RGB(128, 255, 128), RGB(0, 255, 128),
    RGB(128, 255, 255), RGB(0, 128, 255),   RGB(255, 128, 192), RGB(255, 128, 255),
    RGB(255, 0, 0),     RGB(255, 255, 0),   RGB(128, 255, 0),   RGB(0, 255, 64),
    RGB(0, 255, 255),   RGB(0, 128, 192),   RGB(128, 128, 192), RGB(255, 0, 255),
    RGB(128, 64, 64),   RGB(255, 128, 64),  RGB(0, 255, 0),     RGB(0, 128, 128),
    RGB(0, 64, 128),    RGB(128, 128, 255), RGB(128, 0, 64),    RGB(255, 0, 128),
    RGB(128, 0, 0),     RGB(255, 128, 0),   RGB(0, 128, 0),     RGB(0, 128, 64),
    RGB(0, 0, 255),     RGB(0, 0, 160),     RGB(128, 0, 128),   RGB(128, 0, 255),
    RGB(64, 0, 0),      RGB(128, 64, 0),    RGB(0, 64, 0),      RGB(0, 64, 64),
    RGB(0, 0, 128),     RGB(0, 0, 64),      RGB(64, 0, 64),     RGB(64, 0, 128),
    RGB(0, 0, 0),       RGB(128, 128, 0),   RGB(128, 128, 64),  RGB(128, 128, 128),
    RGB(64, 128, 128),  RGB(192, 192, 192), RGB(64, 0, 64),     RGB(255, 255, 255),
};

constexpr int SWATCH_COUNT = BASIC_COLOR_COUNT + CUSTOM_COLOR_COUNT;

struct ColorDialogState {
  CHOOSECOLOR* Cc = nullptr;
  COLORREF Initial = 0;
  int Selected = -1;  // swatch index: basic colours first, then custom ones
};

std::map<HWND, ColorDialogState*>& States() {
  static std::map<HWND, ColorDialogState*> states;
  return states;
}

int SwatchId(int index) {
  return index < BASIC_COLOR_COUNT ? FIRST_BASIC_COLOR_ID + index
                                   : FIRST_CUSTOM_COLOR_ID + index - BASIC_COLOR_COUNT;
}

int SwatchIndex(int id) {
  if (id >= FIRST_BASIC_COLOR_ID && id < FIRST_BASIC_COLOR_ID + BASIC_COLOR_COUNT) return id - FIRST_BASIC_COLOR_ID;
  if (id >= FIRST_CUSTOM_COLOR_ID && id < FIRST_CUSTOM_COLOR_ID + CUSTOM_COLOR_COUNT) {
    return BASIC_COLOR_COUNT + id - FIRST_CUSTOM_COLOR_ID;
  }
  return -1;
}

COLORREF SwatchColor(const ColorDialogState& s, int index) {
  if (index < BASIC_COLOR_COUNT) return BASIC_COLORS[static_cast<std::size_t>(index)];
  return s.Cc->lpCustColors ? s.Cc->lpCustColors[index - BASIC_COLOR_COUNT] & 0x00FFFFFF : RGB(255, 255, 255);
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

// A swatch: the colour in a thin black frame, three pixels in; the
// selected one framed two pixels thick round it, the focused one dotted.
void DrawSwatch(HWND dialog, const ColorDialogState& s, const DRAWITEMSTRUCT& item) {
  const int index = SwatchIndex(static_cast<int>(item.CtlID));
  HDC dc = item.hDC;
  const RECT r = item.rcItem;
  HBRUSH back = reinterpret_cast<HBRUSH>(
      SendMessage(dialog, WM_CTLCOLOR, reinterpret_cast<WPARAM>(dc), CommandLParam(item.hwndItem, CTLCOLOR_BTN)));
  FillRect(dc, &r, back ? back : GetSysColorBrush(COLOR_WINDOW));
  const RECT swatch{r.left + 3, r.top + 3, r.right - 3, r.bottom - 3};
  FrameRect(dc, &swatch, GetSysColorBrush(COLOR_WINDOWFRAME));
  HBRUSH fill = CreateSolidBrush(SwatchColor(s, index));
  const RECT inside{swatch.left + 1, swatch.top + 1, swatch.right - 1, swatch.bottom - 1};
  FillRect(dc, &inside, fill);
  DeleteObject(fill);
  if (index == s.Selected) {
    const RECT outer{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    FrameRect(dc, &outer, GetSysColorBrush(COLOR_WINDOWFRAME));
    const RECT second{r.left + 2, r.top + 2, r.right - 2, r.bottom - 2};
    FrameRect(dc, &second, GetSysColorBrush(COLOR_WINDOWFRAME));
  }
  if (item.itemState & ODS_FOCUS) DottedFrame(dc, r);
}

void Select(HWND dialog, ColorDialogState& s, int index) {
  if (index == s.Selected) return;
  const int old = s.Selected;
  s.Selected = index;
  if (old >= 0) InvalidateRect(GetDlgItem(dialog, SwatchId(old)), nullptr, FALSE);
  if (index >= 0) InvalidateRect(GetDlgItem(dialog, SwatchId(index)), nullptr, FALSE);
}

UINT CallHook(HWND dialog, const ColorDialogState& s, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!(s.Cc->Flags & CC_ENABLEHOOK) || s.Cc->lpfnHook == nullptr) return 0;
  return s.Cc->lpfnHook(dialog, message, wParam, lParam);
}

BOOL ColorDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    ColorDialogState& s = *reinterpret_cast<ColorDialogState*>(lParam);
    States()[dialog] = &s;
    CentreOnScreen(dialog);
    for (int i = 0; i < SWATCH_COUNT && (s.Cc->Flags & CC_RGBINIT); ++i) {
      if (SwatchColor(s, i) == (s.Initial & 0x00FFFFFF)) {
        s.Selected = i;
        break;
      }
    }
    CallHook(dialog, s, message, wParam, reinterpret_cast<LPARAM>(s.Cc));
    // The focus starts on the selected swatch, else on OK.
    SetFocus(GetDlgItem(dialog, s.Selected >= 0 ? SwatchId(s.Selected) : IDOK));
    return FALSE;
  }
  auto found = States().find(dialog);
  if (found == States().end()) return FALSE;
  ColorDialogState& s = *found->second;
  if (message == WM_DESTROY) {
    States().erase(found);
    return FALSE;
  }
  if (CallHook(dialog, s, message, wParam, lParam)) return TRUE;
  switch (message) {
    case WM_DRAWITEM: {
      const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (SwatchIndex(static_cast<int>(item.CtlID)) < 0) return FALSE;
      // The keyboard's focus moving onto a swatch selects it.
      if ((item.itemState & ODS_FOCUS) && SwatchIndex(static_cast<int>(item.CtlID)) != s.Selected) {
        Select(dialog, s, SwatchIndex(static_cast<int>(item.CtlID)));
      }
      DrawSwatch(dialog, s, item);
      return TRUE;
    }
    case WM_COMMAND: {
      const int id = static_cast<int>(LOWORD(wParam));
      if (SwatchIndex(id) >= 0) {
        Select(dialog, s, SwatchIndex(id));
        return TRUE;
      }
      if (id == IDOK) {
        s.Cc->rgbResult = s.Selected >= 0 ? SwatchColor(s, s.Selected) : s.Initial;
        EndDialog(dialog, IDOK);
        return TRUE;
      }
      if (id == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
        return TRUE;
      }
      return FALSE;
    }
    default:
      return FALSE;
  }
}

}  // namespace

void RegisterColorDialogTemplate() {
  DialogTemplate d;
  d.Name = "ChooseColor";
  d.Style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
  d.Caption = "Color";
  d.FontName = "Helv";
  d.FontPoints = 8;
  d.Cx = 152;
  d.Cy = 168;
  constexpr int CELL_WIDTH = 18, CELL_HEIGHT = 14;
  d.Items.push_back({-1, "STATIC", SS_LEFT, "&Basic Colors:", 4, 4, 144, 9});
  for (int i = 0; i < BASIC_COLOR_COUNT; ++i) {
    const DWORD first = i == 0 ? WS_TABSTOP | WS_GROUP : 0;
    d.Items.push_back({FIRST_BASIC_COLOR_ID + i, "BUTTON", BS_OWNERDRAW | first, "", 4 + (i % 8) * CELL_WIDTH,
                       14 + (i / 8) * CELL_HEIGHT, CELL_WIDTH, CELL_HEIGHT});
  }
  d.Items.push_back({-1, "STATIC", SS_LEFT | WS_GROUP, "&Custom Colors:", 4, 102, 144, 9});
  for (int i = 0; i < CUSTOM_COLOR_COUNT; ++i) {
    const DWORD first = i == 0 ? WS_TABSTOP | WS_GROUP : 0;
    d.Items.push_back({FIRST_CUSTOM_COLOR_ID + i, "BUTTON", BS_OWNERDRAW | first, "", 4 + (i % 8) * CELL_WIDTH,
                       112 + (i / 8) * CELL_HEIGHT, CELL_WIDTH, CELL_HEIGHT});
  }
  d.Items.push_back({IDOK, "BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, "OK", 4, 148, 44, 14});
  d.Items.push_back({IDCANCEL, "BUTTON", BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, "Cancel", 54, 148, 44, 14});
  RegisterDialogTemplate(d);
}

}  // namespace commdlg

COLORREF BasicColor(int index) {
  return index >= 0 && index < BASIC_COLOR_COUNT ? commdlg::BASIC_COLORS[static_cast<std::size_t>(index)] : 0;
}

BOOL ChooseColor(CHOOSECOLOR* cc) {
  if (cc == nullptr) return FALSE;
  commdlg::EnsureTemplates();
  commdlg::ColorDialogState state;
  state.Cc = cc;
  state.Initial = (cc->Flags & CC_RGBINIT) ? cc->rgbResult : RGB(0, 0, 0);
  const char* name = (cc->Flags & CC_ENABLETEMPLATE) && cc->lpTemplateName ? cc->lpTemplateName : "ChooseColor";
  const int result =
      DialogBoxParam(cc->hInstance, name, cc->hwndOwner, commdlg::ColorDialogProc, reinterpret_cast<LPARAM>(&state));
  return result == IDOK ? TRUE : FALSE;
}
