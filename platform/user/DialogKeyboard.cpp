// The keyboard interface of dialogs: Tab and Shift+Tab over tab stops,
// arrows within a group, "&" mnemonics, Enter for the default button and
// Esc for Cancel. Controls say which keys they keep with WM_GETDLGCODE.
#include "platform/user/Dialog.h"

#include "platform/user/Controls.h"
#include "platform/user/Input.h"
#include "platform/user/MessageQueue.h"
#include "internal/DialogInternal.h"
#include "internal/WindowTable.h"

#include <algorithm>
#include <cctype>

using namespace user_internal;

namespace user_internal {

std::vector<HWND> DialogControls(HWND dialog) {
  const WindowRecord* record = FindWindowRecord(dialog);
  return record ? record->Children : std::vector<HWND>{};
}

}  // namespace user_internal

namespace {

// The upper-case letter of a typed character for "&" mnemonics: only
// ASCII characters are mnemonics (0 for any other code point).
char MnemonicLetter(WPARAM character) {
  if (character >= 0x80) return 0;
  return static_cast<char>(std::toupper(static_cast<int>(character)));
}

// A control's own style decides, so a dialog that is not shown yet has its
// focus set all the same.
bool CanTakeFocus(HWND control) {
  const DWORD style = GetWindowStyle(control);
  return (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

// The direct child of dialog that window is or lies in; null when it is
// not inside dialog.
HWND ControlOf(HWND dialog, HWND window) {
  while (window != nullptr && (GetWindowStyle(window) & WS_CHILD)) {
    HWND parent = GetParent(window);
    if (parent == dialog) return window;
    window = parent;
  }
  return nullptr;
}

bool BelongsTo(HWND dialog, HWND window) { return window == dialog || ControlOf(dialog, window) != nullptr; }

// The letter after the first single "&" of text, upper-cased; 0 for none.
char Mnemonic(const std::string& text) {
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] == '&') {
      ++i;
      continue;
    }
    return static_cast<char>(std::toupper(static_cast<unsigned char>(text[i + 1])));
  }
  return 0;
}

void Command(HWND dialog, int id) {
  HWND control = GetDlgItem(dialog, id);
  if (control != nullptr && !IsWindowEnabled(control)) return;
  SendMessage(dialog, WM_COMMAND, static_cast<WPARAM>(id), CommandLParam(control, BN_CLICKED));
}

// The id Enter chooses: the push button that has the focus, else the default.
int EnterId(HWND dialog, HWND focus, LRESULT focusCode) {
  if (focusCode & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) return GetDlgCtrlID(focus);
  DialogState* state = FindDialogState(dialog);
  const LRESULT defId = SendMessage(dialog, DM_GETDEFID, 0, 0);
  if (HIWORD(static_cast<std::uintptr_t>(defId)) == DC_HASDEFID) return LOWORD(static_cast<std::uintptr_t>(defId));
  return state && state->HasDefault ? state->DefaultId : IDOK;
}

// Presses a button as the space bar does, which every button kind answers.
void PressButton(HWND button) {
  SendMessage(button, WM_KEYDOWN, VK_SPACE, 1);
  if (IsWindow(button)) SendMessage(button, WM_KEYUP, VK_SPACE, static_cast<LPARAM>(0xC0000001u));
}

// Acts on the control whose mnemonic is letter, searching from the one
// after focus round the dialog. False when no control has it.
bool DoMnemonic(HWND dialog, HWND focus, char letter) {
  const std::vector<HWND> controls = DialogControls(dialog);
  if (controls.empty()) return false;
  const auto at = std::find(controls.begin(), controls.end(), focus);
  const std::size_t start = at == controls.end() ? 0 : static_cast<std::size_t>(at - controls.begin()) + 1;
  for (std::size_t n = 0; n < controls.size(); ++n) {
    HWND control = controls[(start + n) % controls.size()];
    if (!CanTakeFocus(control)) continue;
    const LRESULT code = SendMessage(control, WM_GETDLGCODE, 0, 0);
    const DWORD style = GetWindowStyle(control);
    if ((code & DLGC_STATIC) && (style & SS_NOPREFIX) && GetWindowClassName(control) == "STATIC") continue;
    if (Mnemonic(GetWindowString(control)) != letter) continue;
    const bool groupBox = GetWindowClassName(control) == "BUTTON" && (style & BS_TYPEMASK) == BS_GROUPBOX;
    if ((code & DLGC_STATIC) || groupBox) {
      // A label's letter leads to the control after it.
      HWND next = GetNextDlgTabItem(dialog, control, FALSE);
      if (next) SetDialogFocus(dialog, next);
      return true;
    }
    if (code & DLGC_BUTTON || code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
      SetDialogFocus(dialog, control);
      if (IsWindow(control)) PressButton(control);
      return true;
    }
    SetDialogFocus(dialog, control);
    return true;
  }
  return false;
}

// Tabbing into a group of radio buttons lands on the one that is chosen.
HWND CheckedRadioOfGroup(HWND dialog, HWND control) {
  if (!(SendMessage(control, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON)) return control;
  if (SendMessage(control, BM_GETCHECK, 0, 0) == BST_CHECKED) return control;
  for (HWND other = GetNextDlgGroupItem(dialog, control, FALSE); other && other != control;
       other = GetNextDlgGroupItem(dialog, other, FALSE)) {
    if ((SendMessage(other, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) &&
        SendMessage(other, BM_GETCHECK, 0, 0) == BST_CHECKED) {
      return other;
    }
  }
  return control;
}

bool HandleKeyDown(HWND dialog, const MSG& msg, HWND focus, LRESULT code) {
  if (code & DLGC_WANTALLKEYS) return false;
  const bool shift = GetKeyState(VK_SHIFT) < 0;
  switch (static_cast<int>(msg.wParam)) {
    case VK_TAB: {
      if (code & DLGC_WANTTAB) return false;
      HWND next = GetNextDlgTabItem(dialog, ControlOf(dialog, focus), shift);
      if (next) SetDialogFocus(dialog, CheckedRadioOfGroup(dialog, next));
      return true;
    }
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: {
      if (code & DLGC_WANTARROWS) return false;
      HWND control = ControlOf(dialog, focus);
      if (control == nullptr) return false;
      const bool back = msg.wParam == static_cast<WPARAM>(VK_LEFT) || msg.wParam == static_cast<WPARAM>(VK_UP);
      HWND next = GetNextDlgGroupItem(dialog, control, back);
      if (next && next != control) {
        SetDialogFocus(dialog, next);
        // Moving among radio buttons chooses the one moved to.
        if (IsWindow(next) && (SendMessage(next, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON)) PressButton(next);
      }
      return true;
    }
    case VK_RETURN:
      Command(dialog, EnterId(dialog, focus, code));
      return true;
    case VK_ESCAPE:
      Command(dialog, IDCANCEL);
      return true;
    default:
      return false;
  }
}

}  // namespace

BOOL IsDialogMessage(HWND dialog, MSG* msg) {
  if (msg == nullptr || !IsWindow(dialog) || !BelongsTo(dialog, msg->hwnd)) return FALSE;
  HWND focus = msg->hwnd;
  switch (msg->message) {
    case WM_KEYDOWN: {
      const LRESULT code = SendMessage(focus, WM_GETDLGCODE, 0, reinterpret_cast<LPARAM>(msg));
      if (HandleKeyDown(dialog, *msg, focus, code)) return TRUE;
      break;
    }
    case WM_CHAR: {
      const LRESULT code = SendMessage(focus, WM_GETDLGCODE, 0, reinterpret_cast<LPARAM>(msg));
      const char letter = MnemonicLetter(msg->wParam);
      const bool wantsChars = (code & (DLGC_WANTCHARS | DLGC_WANTALLKEYS)) != 0;
      if (!wantsChars && letter > ' ' && DoMnemonic(dialog, ControlOf(dialog, focus), letter)) return TRUE;
      break;
    }
    case WM_SYSCHAR: {
      const char letter = MnemonicLetter(msg->wParam);
      if (letter > ' ' && DoMnemonic(dialog, ControlOf(dialog, focus), letter)) return TRUE;
      break;
    }
    default:
      break;
  }
  TranslateMessage(msg);
  DispatchMessage(msg);
  return TRUE;
}

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
  std::vector<HWND> controls = DialogControls(dialog);
  if (controls.empty()) return nullptr;
  if (previous) std::reverse(controls.begin(), controls.end());
  const auto at = std::find(controls.begin(), controls.end(), control);
  const std::size_t start = at == controls.end() ? 0 : static_cast<std::size_t>(at - controls.begin()) + 1;
  for (std::size_t n = 0; n < controls.size(); ++n) {
    HWND candidate = controls[(start + n) % controls.size()];
    if ((GetWindowStyle(candidate) & WS_TABSTOP) && CanTakeFocus(candidate)) return candidate;
  }
  return control;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
  const std::vector<HWND> controls = DialogControls(dialog);
  const auto at = std::find(controls.begin(), controls.end(), control);
  if (at == controls.end()) return nullptr;
  // The group runs from its WS_GROUP control up to the next one.
  std::size_t first = static_cast<std::size_t>(at - controls.begin());
  while (first > 0 && !(GetWindowStyle(controls[first]) & WS_GROUP)) --first;
  std::size_t end = first + 1;
  while (end < controls.size() && !(GetWindowStyle(controls[end]) & WS_GROUP)) ++end;
  const std::size_t size = end - first;
  const std::size_t index = static_cast<std::size_t>(at - controls.begin()) - first;
  for (std::size_t n = 1; n <= size; ++n) {
    const std::size_t step = previous ? (index + size - n % size) % size : (index + n) % size;
    HWND candidate = controls[first + step];
    if (CanTakeFocus(candidate)) return candidate;
  }
  return control;
}
