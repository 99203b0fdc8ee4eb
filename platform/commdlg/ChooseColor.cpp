// ChooseColor: the 48 basic colours and the 16 custom colours in two
// swatch grids (ColorGrid) to click, or to reach with Tab and move about
// with the arrow keys. "Define Custom Colors" widens the dialog to its
// colour part: a sample of the colour and its red, green and blue values
// to type, and "Add to Custom Colors". OK gives the colour chosen last
// (with none chosen, the initial one) and writes back the custom colours.
#include "platform/commdlg/ColorGrid.h"
#include "platform/commdlg/CommonDialog.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/Controls.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/Paint.h"
#include "platform/user/SystemColors.h"

#include <algorithm>
#include <array>
#include <map>

namespace commdlg {
namespace {

// The two grids end at 148 units and the colour part starts at 160, so a width of 152 cuts between
// them. Both widths are client widths in dialog units and go through MapDialogRect before use.
constexpr int SHORT_FORM_WIDTH = 152;  // dialog units
constexpr int FULL_FORM_WIDTH = 252;

// A colour's index here is its cell in the basic grid, row by row from the top left, so reordering
// the list moves the swatches. RGB(64, 0, 64) stands at both 38 and 46, and Find gives 38 for it.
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

// One of these lives on the stack of ChooseColor for each call and reaches the dialog through
// lParam. Custom is a working copy: the caller's array is written only on OK.
struct ColorDialogState {
  CHOOSECOLOR* Cc = nullptr;
  COLORREF Current = 0;  // the colour OK gives
  std::array<COLORREF, CUSTOM_COLOR_COUNT> Custom{};
  int NextCustom = 0;     // where "Add to Custom Colors" puts a colour: the custom cell chosen last, else the next
  bool Updating = false;  // the value edits are being set, not typed
  int ShortWidth = 0;     // the dialog's width without its colour part
};

// Maps each open dialog to the state of its ChooseColor call. The pointers don't own anything, so
// an entry has to go before that call returns; WM_DESTROY sees to it.
std::map<HWND, ColorDialogState*>& States() {
  static std::map<HWND, ColorDialogState*> states;
  return states;
}

// The grid and cell of a colour, basic colours first; false when none has it.
bool Find(const ColorDialogState& s, COLORREF color, int* grid, int* cell) {
  for (int i = 0; i < BASIC_COLOR_COUNT; ++i) {
    if (BASIC_COLORS[static_cast<std::size_t>(i)] == color) {
      *grid = BASIC_COLORS_ID;
      *cell = i;
      return true;
    }
  }
  for (int i = 0; i < CUSTOM_COLOR_COUNT; ++i) {
    if (s.Custom[static_cast<std::size_t>(i)] == color) {
      *grid = CUSTOM_COLORS_ID;
      *cell = i;
      return true;
    }
  }
  return false;
}

// Shows colour in the sample and the value edits.
void ShowColor(HWND dialog, ColorDialogState& s, COLORREF color) {
  s.Current = color & 0x00FFFFFF;
  // The sample is a colour grid with a single cell. It copies the colour, so it must be sent again
  // after each change of s.Current.
  SendDlgItemMessage(dialog, COLOR_SAMPLE_ID, COLOR_GRID_SETCOLORS, 1, reinterpret_cast<LPARAM>(&s.Current));
  // Setting an edit can bring EN_CHANGE back here while the other two still hold old values. Going
  // from black to (10, 20, 30), ValueTyped would read (10, 0, 0) after the first call, overwrite
  // s.Current and so lose the green and blue still to be set; the flag makes it return at once.
  s.Updating = true;
  SetDlgItemInt(dialog, COLOR_RED_ID, GetRValue(s.Current), FALSE);
  SetDlgItemInt(dialog, COLOR_GREEN_ID, GetGValue(s.Current), FALSE);
  SetDlgItemInt(dialog, COLOR_BLUE_ID, GetBValue(s.Current), FALSE);
  s.Updating = false;
}

// A value typed: the colour of the three edits, each read as 0 to 255.
void ValueTyped(HWND dialog, ColorDialogState& s) {
  if (s.Updating) return;
  auto value = [dialog](int id) {
    BOOL ok = FALSE;
    const UINT v = GetDlgItemInt(dialog, id, &ok, FALSE);
    // Three digits can be typed, so 300 is possible and counts as 255. An empty or unreadable edit
    // counts as 0.
    return static_cast<BYTE>(ok ? std::min<UINT>(v, 255) : 0);
  };
  s.Current = RGB(value(COLOR_RED_ID), value(COLOR_GREEN_ID), value(COLOR_BLUE_ID));
  SendDlgItemMessage(dialog, COLOR_SAMPLE_ID, COLOR_GRID_SETCOLORS, 1, reinterpret_cast<LPARAM>(&s.Current));
  // A typed colour belongs to no cell, so both grids lose their selection. That also makes a click
  // on the cell chosen before count as a change again, which the grid needs to report it.
  // NextCustom stays, so a custom cell can be clicked, its values edited and the result added back
  // to the same cell.
  SendDlgItemMessage(dialog, BASIC_COLORS_ID, COLOR_GRID_SETSEL, static_cast<WPARAM>(-1), 0);
  SendDlgItemMessage(dialog, CUSTOM_COLORS_ID, COLOR_GRID_SETSEL, static_cast<WPARAM>(-1), 0);
}

// A control added to the colour part of the template belongs in this list too, or the short form
// would leave it reachable with Tab beyond the dialog's edge.
const int COLOR_PART_IDS[] = {COLOR_SAMPLE_ID, COLOR_RED_LABEL_ID, COLOR_RED_ID,     COLOR_GREEN_LABEL_ID,
                              COLOR_GREEN_ID,  COLOR_BLUE_LABEL_ID, COLOR_BLUE_ID,   COLOR_ADD_ID,
                              COLOR_SAMPLE_LABEL_ID};

// The short form leaves the colour part out (hidden, so Tab skips it); the
// full form widens the dialog to show it.
void ShowColorPart(HWND dialog, ColorDialogState& s, bool full) {
  RECT r;
  GetWindowRect(dialog, &r);
  const int fullWidth = r.right - r.left;
  // Worked out once, from whatever width the window has at the first call. Window width less
  // client width is the border: with a window of 510, a client area of 504 and 152 units mapping
  // to 304 pixels, the short form is 510 - 504 + 304 = 310 wide.
  if (s.ShortWidth == 0) {
    RECT shortRect{0, 0, SHORT_FORM_WIDTH, 0};
    MapDialogRect(dialog, &shortRect);
    RECT client;
    GetClientRect(dialog, &client);
    s.ShortWidth = fullWidth - client.right + shortRect.right;
  }
  for (int id : COLOR_PART_IDS) ShowWindow(GetDlgItem(dialog, id), full ? SW_SHOW : SW_HIDE);
  EnableWindow(GetDlgItem(dialog, COLOR_DEFINE_ID), full ? FALSE : TRUE);
  // Only the short form resizes here. For the full form the window already has its width, from the
  // template at the start or from Widen.
  if (!full) {
    MoveWindow(dialog, r.left, r.top, s.ShortWidth, r.bottom - r.top, TRUE);
  }
}

// Grows the dialog to the full form about its centre, then shows the colour part and puts the
// focus in the red value.
void Widen(HWND dialog, ColorDialogState& s) {
  RECT r;
  GetWindowRect(dialog, &r);
  RECT fullRect{0, 0, FULL_FORM_WIDTH, 0};
  MapDialogRect(dialog, &fullRect);
  RECT client;
  GetClientRect(dialog, &client);
  const int width = (r.right - r.left) - client.right + fullRect.right;
  // Half of the growth goes to the left, but not past the screen's left edge. From 310 to 510
  // pixels wide, a dialog at x = 300 moves to 200, and one at x = 60 moves to 0.
  const int left = std::max(0, r.left - (width - (r.right - r.left)) / 2);
  MoveWindow(dialog, left, r.top, width, r.bottom - r.top, TRUE);
  ShowColorPart(dialog, s, true);
  // ShowColorPart has just disabled the button that was clicked, so the focus needs a new place.
  // Selecting the whole text lets the first digit typed replace the old value.
  SetFocus(GetDlgItem(dialog, COLOR_RED_ID));
  SendDlgItemMessage(dialog, COLOR_RED_ID, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
}

// Stores the current colour in the custom cell NextCustom points at and moves on by one, from the
// last cell back to the first, so repeated adding ends up overwriting the oldest additions. The
// grid holds its own copy of the colours and has to be sent the array again.
void AddToCustom(HWND dialog, ColorDialogState& s) {
  const int slot = s.NextCustom;
  s.Custom[static_cast<std::size_t>(slot)] = s.Current;
  s.NextCustom = (slot + 1) % CUSTOM_COLOR_COUNT;
  SendDlgItemMessage(dialog, CUSTOM_COLORS_ID, COLOR_GRID_SETCOLORS, CUSTOM_COLOR_COUNT,
                     reinterpret_cast<LPARAM>(s.Custom.data()));
}

void GridSelected(HWND dialog, ColorDialogState& s, int grid) {
  // One colour of the two grids is selected.
  const int other = grid == BASIC_COLORS_ID ? CUSTOM_COLORS_ID : BASIC_COLORS_ID;
  // COLOR_GRID_SETSEL doesn't notify the parent, so clearing the other grid can't call this
  // function again for that grid.
  SendDlgItemMessage(dialog, other, COLOR_GRID_SETSEL, static_cast<WPARAM>(-1), 0);
  const LRESULT cell = SendDlgItemMessage(dialog, grid, COLOR_GRID_GETSEL, 0, 0);
  if (cell < 0) return;
  // Remembered so that "Add to Custom Colors" replaces the cell just chosen.
  if (grid == CUSTOM_COLORS_ID) s.NextCustom = static_cast<int>(cell);
  ShowColor(dialog, s, grid == BASIC_COLORS_ID ? BASIC_COLORS[static_cast<std::size_t>(cell)]
                                                : s.Custom[static_cast<std::size_t>(cell)]);
}

// Gives a message to the caller's hook, if the flag and the pointer are both set. Zero means there
// is no hook or it left the message alone; any other result makes ColorDialogProc skip its own
// handling.
UINT CallHook(HWND dialog, const ColorDialogState& s, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!(s.Cc->Flags & CC_ENABLEHOOK) || s.Cc->lpfnHook == nullptr) return 0;
  return s.Cc->lpfnHook(dialog, message, wParam, lParam);
}

// Fills the controls from the caller's CHOOSECOLOR. It must run before Find is asked for the
// initial colour, because it loads the custom colours that Find searches. Without a caller's array
// all custom cells are white.
void Init(HWND dialog, ColorDialogState& s) {
  for (int i = 0; i < CUSTOM_COLOR_COUNT; ++i) {
    s.Custom[static_cast<std::size_t>(i)] = s.Cc->lpCustColors ? s.Cc->lpCustColors[i] & 0x00FFFFFF : RGB(255, 255, 255);
  }
  SendDlgItemMessage(dialog, BASIC_COLORS_ID, COLOR_GRID_SETCOLORS, BASIC_COLOR_COUNT,
                     reinterpret_cast<LPARAM>(BASIC_COLORS.data()));
  SendDlgItemMessage(dialog, CUSTOM_COLORS_ID, COLOR_GRID_SETCOLORS, CUSTOM_COLOR_COUNT,
                     reinterpret_cast<LPARAM>(s.Custom.data()));
  for (int id : {COLOR_RED_ID, COLOR_GREEN_ID, COLOR_BLUE_ID}) SendDlgItemMessage(dialog, id, EM_LIMITTEXT, 3, 0);
  EnableWindow(GetDlgItem(dialog, COLOR_SAMPLE_ID), FALSE);  // only shows the colour
  ShowColor(dialog, s, s.Current);
  // CC_PREVENTFULLOPEN wins when both flags are given.
  const bool full = (s.Cc->Flags & CC_FULLOPEN) && !(s.Cc->Flags & CC_PREVENTFULLOPEN);
  ShowColorPart(dialog, s, full);
  // Has to follow ShowColorPart, which enables this button for the short form.
  if (s.Cc->Flags & CC_PREVENTFULLOPEN) EnableWindow(GetDlgItem(dialog, COLOR_DEFINE_ID), FALSE);
  // Centred last, when the width is settled.
  CentreOnScreen(dialog);
}

BOOL ColorDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    ColorDialogState& s = *reinterpret_cast<ColorDialogState*>(lParam);
    // From here until WM_DESTROY, messages find their state by the window handle; outside that
    // span the lookup below fails and they get FALSE.
    States()[dialog] = &s;
    Init(dialog, s);
    int grid = 0, cell = 0;
    // Without CC_RGBINIT no cell is marked, though s.Current is black and black is a basic colour.
    const bool found = (s.Cc->Flags & CC_RGBINIT) && Find(s, s.Current, &grid, &cell);
    if (found) SendDlgItemMessage(dialog, grid, COLOR_GRID_SETSEL, static_cast<WPARAM>(cell), 0);
    // Setting the selection by message is silent, so GridSelected doesn't run and NextCustom is
    // set by hand.
    if (found && grid == CUSTOM_COLORS_ID) s.NextCustom = cell;
    // The hook gets the caller's CHOOSECOLOR as lParam, not the internal state. Its result is not
    // used for this message.
    CallHook(dialog, s, message, wParam, reinterpret_cast<LPARAM>(s.Cc));
    // The focus starts on the grid of the selected colour, else on OK.
    SetFocus(GetDlgItem(dialog, found ? grid : IDOK));
    // FALSE tells the dialog manager that the focus has been set and should be left where it is.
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
  // The control's id is in wParam and the notification code is packed in lParam, so the two are
  // taken apart separately.
  const WORD code = CommandCode(lParam);
  switch (id) {
    case BASIC_COLORS_ID:
    case CUSTOM_COLORS_ID:
      if (code == COLOR_GRID_SELCHANGE) GridSelected(dialog, s, id);
      return TRUE;
    case COLOR_RED_ID:
    case COLOR_GREEN_ID:
    case COLOR_BLUE_ID:
      if (code == EN_CHANGE) ValueTyped(dialog, s);
      return TRUE;
    case COLOR_DEFINE_ID:
      if (code == BN_CLICKED) Widen(dialog, s);
      return TRUE;
    case COLOR_ADD_ID:
      if (code == BN_CLICKED) AddToCustom(dialog, s);
      return TRUE;
    case IDOK:
      // Results are written only here; the Cancel branch leaves the caller's colour and custom
      // array as they were.
      s.Cc->rgbResult = s.Current;
      if (s.Cc->lpCustColors) std::copy(s.Custom.begin(), s.Custom.end(), s.Cc->lpCustColors);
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

// The whole dialog is FULL_FORM_WIDTH units wide: the short form shows the
// left SHORT_FORM_WIDTH of it.
void RegisterColorDialogTemplate() {
  // The grids' sizes follow from their cells: 144 by 84 units holds 8 columns and 6 rows, and 144
  // by 28 holds 8 columns and 2 rows, so a cell is 18 by 14 units in both. Each label comes right
  // before its control, because a label's mnemonic moves the focus to the next control that can
  // take it.
  DialogTemplate d;
  d.Name = "ChooseColor";
  d.Style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
  d.Caption = "Color";
  d.FontName = "Helv";
  d.FontPoints = 8;
  d.Cx = FULL_FORM_WIDTH;
  d.Cy = 186;
  d.Items = {
      {-1, "STATIC", SS_LEFT, "&Basic Colors:", 4, 4, 144, 9},
      {BASIC_COLORS_ID, COLOR_GRID_CLASS, WS_TABSTOP | WS_GROUP, "", 4, 14, 144, 84},
      {-1, "STATIC", SS_LEFT | WS_GROUP, "&Custom Colors:", 4, 102, 144, 9},
      {CUSTOM_COLORS_ID, COLOR_GRID_CLASS, WS_TABSTOP | WS_GROUP, "", 4, 112, 144, 28},
      {COLOR_DEFINE_ID, "BUTTON", BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, "&Define Custom Colors...", 4, 146, 144, 14},
      {IDOK, "BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, "OK", 4, 166, 44, 14},
      {IDCANCEL, "BUTTON", BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, "Cancel", 54, 166, 44, 14},
      {COLOR_SAMPLE_LABEL_ID, "STATIC", SS_LEFT, "Color", 160, 4, 60, 9},
      {COLOR_SAMPLE_ID, COLOR_GRID_CLASS, WS_GROUP, "", 160, 14, 72, 48},
      {COLOR_RED_LABEL_ID, "STATIC", SS_LEFT | WS_GROUP, "&Red:", 160, 72, 30, 9},
      {COLOR_RED_ID, "EDIT", WS_BORDER | WS_TABSTOP | WS_GROUP, "", 194, 70, 24, 12},
      {COLOR_GREEN_LABEL_ID, "STATIC", SS_LEFT | WS_GROUP, "&Green:", 160, 88, 30, 9},
      {COLOR_GREEN_ID, "EDIT", WS_BORDER | WS_TABSTOP | WS_GROUP, "", 194, 86, 24, 12},
      {COLOR_BLUE_LABEL_ID, "STATIC", SS_LEFT | WS_GROUP, "Bl&ue:", 160, 104, 30, 9},
      {COLOR_BLUE_ID, "EDIT", WS_BORDER | WS_TABSTOP | WS_GROUP, "", 194, 102, 24, 12},
      {COLOR_ADD_ID, "BUTTON", BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, "&Add to Custom Colors", 160, 146, 84, 14},
  };
  RegisterDialogTemplate(d);
}

}  // namespace commdlg

// An index out of range gives 0, which is also the value of the black cell, so the result alone
// can't tell the two apart.
COLORREF BasicColor(int index) {
  return index >= 0 && index < BASIC_COLOR_COUNT ? commdlg::BASIC_COLORS[static_cast<std::size_t>(index)] : 0;
}

BOOL ChooseColor(CHOOSECOLOR* cc) {
  if (cc == nullptr) return FALSE;
  // The template and the grid's window class must both exist before the dialog is created.
  commdlg::EnsureTemplates();
  commdlg::RegisterColorGridClass();
  commdlg::ColorDialogState state;
  state.Cc = cc;
  state.Current = (cc->Flags & CC_RGBINIT) ? cc->rgbResult & 0x00FFFFFF : RGB(0, 0, 0);
  // A caller's own template is run by the same ColorDialogProc, so its controls need the same ids.
  const char* name = (cc->Flags & CC_ENABLETEMPLATE) && cc->lpTemplateName ? cc->lpTemplateName : "ChooseColor";
  const int result =
      DialogBoxParam(cc->hInstance, name, cc->hwndOwner, commdlg::ColorDialogProc, reinterpret_cast<LPARAM>(&state));
  // Cancel and a dialog that could not be made both end as FALSE.
  return result == IDOK ? TRUE : FALSE;
}
