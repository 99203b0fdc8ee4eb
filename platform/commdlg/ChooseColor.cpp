// ChooseColor: the 48 basic colours and the 16 custom colours in two
// swatch grids (ColorGrid) to click, or to reach with Tab and move about
// with the arrow keys; one colour of the two is selected. OK gives it (or,
// with none selected, the initial one). There is no "Define Custom
// Colors" part: the custom colours are shown as the caller gave them.
#include "platform/commdlg/ColorGrid.h"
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

struct ColorDialogState {
  CHOOSECOLOR* Cc = nullptr;
  COLORREF Initial = 0;
};

std::map<HWND, ColorDialogState*>& States() {
  static std::map<HWND, ColorDialogState*> states;
  return states;
}

std::array<COLORREF, CUSTOM_COLOR_COUNT> CustomColors(const CHOOSECOLOR& cc) {
  std::array<COLORREF, CUSTOM_COLOR_COUNT> colors;
  for (int i = 0; i < CUSTOM_COLOR_COUNT; ++i) {
    colors[static_cast<std::size_t>(i)] = cc.lpCustColors ? cc.lpCustColors[i] & 0x00FFFFFF : RGB(255, 255, 255);
  }
  return colors;
}

// The grid and cell of a colour, basic colours first; false when none has it.
bool Find(const CHOOSECOLOR& cc, COLORREF color, int* grid, int* cell) {
  color &= 0x00FFFFFF;
  for (int i = 0; i < BASIC_COLOR_COUNT; ++i) {
    if (BASIC_COLORS[static_cast<std::size_t>(i)] == color) {
      *grid = BASIC_COLORS_ID;
      *cell = i;
      return true;
    }
  }
  const auto custom = CustomColors(cc);
  for (int i = 0; i < CUSTOM_COLOR_COUNT; ++i) {
    if (custom[static_cast<std::size_t>(i)] == color) {
      *grid = CUSTOM_COLORS_ID;
      *cell = i;
      return true;
    }
  }
  return false;
}

COLORREF Chosen(HWND dialog, const ColorDialogState& s) {
  const LRESULT basic = SendDlgItemMessage(dialog, BASIC_COLORS_ID, COLOR_GRID_GETSEL, 0, 0);
  if (basic >= 0) return BASIC_COLORS[static_cast<std::size_t>(basic)];
  const LRESULT custom = SendDlgItemMessage(dialog, CUSTOM_COLORS_ID, COLOR_GRID_GETSEL, 0, 0);
  if (custom >= 0) return CustomColors(*s.Cc)[static_cast<std::size_t>(custom)];
  return s.Initial;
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
    const auto custom = CustomColors(*s.Cc);
    SendDlgItemMessage(dialog, BASIC_COLORS_ID, COLOR_GRID_SETCOLORS, BASIC_COLOR_COUNT,
                       reinterpret_cast<LPARAM>(BASIC_COLORS.data()));
    SendDlgItemMessage(dialog, CUSTOM_COLORS_ID, COLOR_GRID_SETCOLORS, CUSTOM_COLOR_COUNT,
                       reinterpret_cast<LPARAM>(custom.data()));
    int grid = 0, cell = 0;
    const bool found = (s.Cc->Flags & CC_RGBINIT) && Find(*s.Cc, s.Initial, &grid, &cell);
    if (found) SendDlgItemMessage(dialog, grid, COLOR_GRID_SETSEL, static_cast<WPARAM>(cell), 0);
    CallHook(dialog, s, message, wParam, reinterpret_cast<LPARAM>(s.Cc));
    // The focus starts on the grid of the selected colour, else on OK.
    SetFocus(GetDlgItem(dialog, found ? grid : IDOK));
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
  if (message != WM_COMMAND) return FALSE;
  const int id = static_cast<int>(LOWORD(wParam));
  switch (id) {
    case BASIC_COLORS_ID:
    case CUSTOM_COLORS_ID:
      // One colour of the two grids is selected.
      if (CommandCode(lParam) == COLOR_GRID_SELCHANGE) {
        const int other = id == BASIC_COLORS_ID ? CUSTOM_COLORS_ID : BASIC_COLORS_ID;
        SendDlgItemMessage(dialog, other, COLOR_GRID_SETSEL, static_cast<WPARAM>(-1), 0);
      }
      return TRUE;
    case IDOK:
      s.Cc->rgbResult = Chosen(dialog, s);
      EndDialog(dialog, IDOK);
      return TRUE;
    case IDCANCEL:
      EndDialog(dialog, IDCANCEL);
      return TRUE;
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
  d.Items = {
      {-1, "STATIC", SS_LEFT, "&Basic Colors:", 4, 4, 144, 9},
      {BASIC_COLORS_ID, COLOR_GRID_CLASS, WS_TABSTOP | WS_GROUP, "", 4, 14, 144, 84},
      {-1, "STATIC", SS_LEFT | WS_GROUP, "&Custom Colors:", 4, 102, 144, 9},
      {CUSTOM_COLORS_ID, COLOR_GRID_CLASS, WS_TABSTOP | WS_GROUP, "", 4, 112, 144, 28},
      {IDOK, "BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, "OK", 4, 148, 44, 14},
      {IDCANCEL, "BUTTON", BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, "Cancel", 54, 148, 44, 14},
  };
  RegisterDialogTemplate(d);
}

}  // namespace commdlg

COLORREF BasicColor(int index) {
  return index >= 0 && index < BASIC_COLOR_COUNT ? commdlg::BASIC_COLORS[static_cast<std::size_t>(index)] : 0;
}

BOOL ChooseColor(CHOOSECOLOR* cc) {
  if (cc == nullptr) return FALSE;
  commdlg::EnsureTemplates();
  commdlg::RegisterColorGridClass();
  commdlg::ColorDialogState state;
  state.Cc = cc;
  state.Initial = (cc->Flags & CC_RGBINIT) ? cc->rgbResult : RGB(0, 0, 0);
  const char* name = (cc->Flags & CC_ENABLETEMPLATE) && cc->lpTemplateName ? cc->lpTemplateName : "ChooseColor";
  const int result =
      DialogBoxParam(cc->hInstance, name, cc->hwndOwner, commdlg::ColorDialogProc, reinterpret_cast<LPARAM>(&state));
  return result == IDOK ? TRUE : FALSE;
}
