// What the dialog manager's files share: the state of each dialog and the
// fonts dialogs are laid out with.
#pragma once

#include "platform/gdi/GdiTypes.h"
#include "platform/user/Dialog.h"
#include "platform/user/MessageBox.h"

#include <string>
#include <vector>

namespace user_internal {

struct DialogState {
  DLGPROC Proc = nullptr;
  HFONT Font = nullptr;
  SIZE BaseUnits;
  int DefaultId = IDOK;
  bool HasDefault = false;  // DefaultId was set by a template's default button or DM_SETDEFID
  bool Modal = false;
  bool Ended = false;
  int Result = 0;
  HWND LastFocus = nullptr;  // the control that had the focus when the dialog lost it
};

// The state of a dialog window, or null for any other window. The first
// window that asks while a dialog is being made takes the state made for it.
DialogState* FindDialogState(HWND dialog);
// Forgets the state of every dialog (the window table was reset).
void ResetDialogs();

// The dialog's controls in template order (the z-order from the bottom).
std::vector<HWND> DialogControls(HWND dialog);
// Gives control the focus as the keyboard interface does: an edit's text
// is selected, and a push button shows as the default while it has it.
void SetDialogFocus(HWND dialog, HWND control);
void ShowFocusDefault(HWND dialog, HWND focus);

// The face the gdi draws a template's font name with: "System" for none,
// null for a name no dialog may use.
const char* DialogFace(const std::string& name);
// The shared font of a template's font name and size; null for an unknown name.
HFONT DialogFont(const std::string& name, int points);
// The base units of font: its letters' average width and its tmHeight.
SIZE FontBaseUnits(HFONT font);
// The base units a template's font lays a dialog out with at the UI scale.
SIZE DialogFontBaseUnits(const std::string& name, int points);

}  // namespace user_internal
