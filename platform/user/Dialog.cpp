// Making dialogs from their templates, the modal loop and the default
// dialog procedure.
#include "platform/user/Dialog.h"

#include "platform/gdi/Gdi.h"
#include "platform/user/Controls.h"
#include "platform/user/Input.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/SystemColors.h"
#include "internal/DialogInternal.h"
#include "internal/NonClient.h"
#include "internal/WindowTable.h"

#include <cstdio>
#include <map>
#include <memory>

using namespace user_internal;

namespace {

std::map<HWND, std::unique_ptr<DialogState>>& States() {
  static std::map<HWND, std::unique_ptr<DialogState>> states;
  return states;
}

// The state made for a dialog whose window is being created: its window
// procedure sees messages before CreateWindow returns the handle.
std::unique_ptr<DialogState>& Pending() {
  static std::unique_ptr<DialogState> pending;
  return pending;
}

void EnsureDialogClass() {
  WNDCLASS wc;
  if (GetClassInfo(nullptr, DIALOG_CLASS_NAME, &wc)) return;
  wc.style = CS_SAVEBITS;
  wc.lpfnWndProc = DefDlgProc;
  wc.cbWndExtra = DLGWINDOWEXTRA;
  wc.lpszClassName = DIALOG_CLASS_NAME;
  RegisterClass(wc);
}

void Report(const char* name, const std::string& why) {
  std::fprintf(stderr, "dialog \"%s\": %s\n", name ? name : "(null)", why.c_str());
}

// Why the template cannot make a dialog; empty when it can.
std::string CheckTemplate(const DialogTemplate& dialog) {
  if (DialogFace(dialog.FontName) == nullptr) return "unknown font \"" + dialog.FontName + "\"";
  if (!dialog.ClassName.empty() && !GetClassInfo(nullptr, dialog.ClassName.c_str(), nullptr)) {
    return "unknown window class \"" + dialog.ClassName + "\"";
  }
  for (const DialogItemTemplate& item : dialog.Items) {
    if (!GetClassInfo(nullptr, item.ClassName.c_str(), nullptr)) {
      return "control " + std::to_string(item.Id) + " has the unknown class \"" + item.ClassName + "\"";
    }
  }
  return {};
}

RECT UnitsToPixels(SIZE base, int x, int y, int cx, int cy) {
  return RECT{x * base.cx / 4, y * base.cy / 8, (x + cx) * base.cx / 4, (y + cy) * base.cy / 8};
}

bool IsDefaultPushButton(HWND control) {
  return GetWindowClassName(control) == "BUTTON" && (GetWindowStyle(control) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
}

int FirstDefaultButtonId(HWND dialog) {
  for (HWND child : DialogControls(dialog)) {
    if (IsDefaultPushButton(child)) return GetDlgCtrlID(child);
  }
  return 0;
}

HWND MakeControls(HWND dialog, const DialogTemplate& dialogTemplate, HINSTANCE instance, const DialogState& state) {
  for (const DialogItemTemplate& item : dialogTemplate.Items) {
    const RECT r = UnitsToPixels(state.BaseUnits, item.X, item.Y, item.Cx, item.Cy);
    const DWORD style = (item.Style | WS_CHILD | (item.Hidden ? 0 : WS_VISIBLE)) & ~(item.Hidden ? WS_VISIBLE : 0);
    HWND control = CreateWindow(item.ClassName.c_str(), item.Text.c_str(), style,
                                r.left, r.top, r.right - r.left, r.bottom - r.top, dialog, item.Id, instance,
                                nullptr);
    if (control == nullptr) {
      Report(dialogTemplate.Name.c_str(), "control " + std::to_string(item.Id) + " of class \"" + item.ClassName +
                                              "\" could not be made");
      return nullptr;
    }
    SendMessage(control, WM_SETFONT, reinterpret_cast<WPARAM>(state.Font), FALSE);
  }
  return dialog;
}

// Where a dialog goes: its template position is relative to the owner's
// (or parent's) client area, as the dialog manager of Windows 3.1 placed them.
POINT DialogOrigin(HWND parent, DWORD style, POINT position) {
  if (parent == nullptr || (style & WS_CHILD)) return position;
  ClientToScreen(parent, &position);
  return position;
}

// Set while DialogBox makes its dialog, so that EndDialog called from
// WM_INITDIALOG already knows the dialog is modal.
bool& MakingModal() {
  static bool modal = false;
  return modal;
}

HWND TopLevelOf(HWND window) {
  while (window && (GetWindowStyle(window) & WS_CHILD)) window = GetParent(window);
  return window;
}

}  // namespace

namespace user_internal {

void ResetDialogs() {
  States().clear();
  Pending().reset();
}

DialogState* FindDialogState(HWND dialog) {
  auto it = States().find(dialog);
  if (it != States().end()) return it->second.get();
  if (Pending() && dialog != nullptr) {
    DialogState* state = Pending().get();
    States()[dialog] = std::move(Pending());
    return state;
  }
  return nullptr;
}

void SetDialogFocus(HWND dialog, HWND control) {
  if (control == nullptr) return;
  SetFocus(control);
  if (SendMessage(control, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) {
    SendMessage(control, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
  }
  ShowFocusDefault(dialog, control);
}

// A push button that has the focus looks like the default button; when the
// focus moves on to a control that is no push button, the dialog's default
// button looks so again.
void ShowFocusDefault(HWND dialog, HWND focus) {
  DialogState* state = FindDialogState(dialog);
  if (state == nullptr) return;
  const LRESULT code = focus ? SendMessage(focus, WM_GETDLGCODE, 0, 0) : 0;
  const bool pushButton = (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
  HWND wanted = pushButton ? focus : GetDlgItem(dialog, state->DefaultId);
  for (HWND child : DialogControls(dialog)) {
    if (GetWindowClassName(child) != "BUTTON") continue;
    const DWORD type = GetWindowStyle(child) & BS_TYPEMASK;
    if (child == wanted && type == BS_PUSHBUTTON) {
      SendMessage(child, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    } else if (child != wanted && type == BS_DEFPUSHBUTTON) {
      SendMessage(child, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    }
  }
}

}  // namespace user_internal

HWND CreateDialogParam(HINSTANCE instance, const char* templateName, HWND parent, DLGPROC proc, LPARAM param) {
  const DialogTemplate* found = FindDialogTemplate(templateName);
  if (found == nullptr) {
    Report(templateName, "no such dialog template");
    return nullptr;
  }
  return CreateDialogIndirectParam(instance, found, parent, proc, param);
}

HWND CreateDialogIndirectParam(HINSTANCE instance, const DialogTemplate* found, HWND parent, DLGPROC proc,
                               LPARAM param) {
  if (found == nullptr) return nullptr;
  // A copy: the dialog's procedure may register templates while it runs.
  const DialogTemplate dialogTemplate = *found;
  const char* templateName = dialogTemplate.Name.c_str();
  if (std::string why = CheckTemplate(dialogTemplate); !why.empty()) {
    Report(templateName, why);
    return nullptr;
  }
  if (parent != nullptr && !IsWindow(parent)) {
    Report(templateName, "the owner window is not a window");
    return nullptr;
  }
  // An owner is a top-level window: a control's dialog owns a dialog made for it.
  if (!(dialogTemplate.Style & WS_CHILD)) parent = TopLevelOf(parent);
  EnsureDialogClass();

  auto state = std::make_unique<DialogState>();
  state->Proc = proc;
  state->Modal = MakingModal();
  MakingModal() = false;  // dialogs made while this one starts are not
  state->Font = DialogFont(dialogTemplate.FontName, dialogTemplate.FontPoints);
  state->BaseUnits = DialogFontBaseUnits(dialogTemplate.FontName, dialogTemplate.FontPoints);

  const DWORD style = dialogTemplate.Style & ~WS_VISIBLE;
  const RECT client = UnitsToPixels(state->BaseUnits, dialogTemplate.X, dialogTemplate.Y, dialogTemplate.Cx,
                                    dialogTemplate.Cy);
  const NonClientInsets insets = InsetsOfStyle(style);
  const POINT origin = DialogOrigin(parent, style, POINT{client.left, client.top});
  const int width = client.right - client.left + insets.Left + insets.Right;
  const int height = client.bottom - client.top + insets.Top + insets.Bottom;
  const char* className = dialogTemplate.ClassName.empty() ? DIALOG_CLASS_NAME : dialogTemplate.ClassName.c_str();

  Pending() = std::move(state);
  HWND dialog = CreateWindow(className, dialogTemplate.Caption.c_str(), style, origin.x, origin.y, width, height,
                             parent, 0, instance, reinterpret_cast<void*>(param));
  if (dialog == nullptr) {
    Pending().reset();
    Report(templateName, "its window could not be made");
    return nullptr;
  }
  DialogState* dialogState = FindDialogState(dialog);
  if (!dialogTemplate.FontName.empty()) {
    SendMessage(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(dialogState->Font), FALSE);
  }
  if (MakeControls(dialog, dialogTemplate, instance, *dialogState) == nullptr) {
    DestroyWindow(dialog);
    return nullptr;
  }
  dialogState = FindDialogState(dialog);
  if (const int id = FirstDefaultButtonId(dialog)) {
    dialogState->DefaultId = id;
    dialogState->HasDefault = true;
  }

  HWND first = GetNextDlgTabItem(dialog, nullptr, FALSE);
  if (SendMessage(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param)) {
    // The set-up may have disabled the control that was first.
    if (IsWindow(dialog) && IsWindow(first) && !IsWindowEnabled(first)) first = GetNextDlgTabItem(dialog, nullptr, FALSE);
    if (IsWindow(first)) SetDialogFocus(dialog, first);
  }
  if (IsWindow(dialog) && (dialogTemplate.Style & WS_VISIBLE)) ShowWindow(dialog, SW_SHOW);
  return IsWindow(dialog) ? dialog : nullptr;
}

HWND CreateDialog(HINSTANCE instance, const char* templateName, HWND parent, DLGPROC proc) {
  return CreateDialogParam(instance, templateName, parent, proc, 0);
}

int DialogBoxParam(HINSTANCE instance, const char* templateName, HWND parent, DLGPROC proc, LPARAM param) {
  const DialogTemplate* found = FindDialogTemplate(templateName);
  if (found == nullptr) {
    Report(templateName, "no such dialog template");
    return -1;
  }
  return DialogBoxIndirectParam(instance, found, parent, proc, param);
}

int DialogBoxIndirectParam(HINSTANCE instance, const DialogTemplate* dialogTemplate, HWND parent, DLGPROC proc,
                           LPARAM param) {
  HWND owner = TopLevelOf(parent);
  // The dialog takes the focus before it takes the activation, so the
  // owner could not note which of its controls had it: noted here, it is
  // given back when the owner is active again.
  HWND ownerFocus = GetFocus();
  if (owner == nullptr || GetParent(ownerFocus) != owner) ownerFocus = nullptr;
  MakingModal() = true;
  HWND dialog = CreateDialogIndirectParam(instance, dialogTemplate, owner, proc, param);
  MakingModal() = false;
  if (dialog == nullptr) return -1;
  const bool disableOwner = owner != nullptr && IsWindowEnabled(owner);
  if (disableOwner) EnableWindow(owner, FALSE);
  if (IsWindow(dialog)) ShowWindow(dialog, SW_SHOW);

  bool quit = false;
  WPARAM quitCode = 0;
  int result = IDCANCEL;
  for (;;) {
    DialogState* state = FindDialogState(dialog);
    if (!IsWindow(dialog) || state == nullptr) break;
    if (state->Ended) {
      result = state->Result;
      break;
    }
    MSG msg;
    if (!GetMessage(&msg, nullptr, 0, 0)) {
      quit = true;
      quitCode = msg.wParam;
      break;
    }
    if (!IsDialogMessage(dialog, &msg)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }
  // The owner takes input again before the dialog goes, so activation
  // returns to it.
  if (disableOwner && IsWindow(owner)) EnableWindow(owner, TRUE);
  DialogState* ownerState = FindDialogState(owner);
  if (ownerState != nullptr && IsWindow(ownerFocus) && GetParent(ownerFocus) == owner) ownerState->LastFocus = ownerFocus;
  if (IsWindow(owner) && (GetActiveWindow() == dialog || GetActiveWindow() == nullptr)) SetActiveWindow(owner);
  if (IsWindow(dialog)) DestroyWindow(dialog);
  if (quit) PostQuitMessage(static_cast<int>(quitCode));
  return result;
}

int DialogBox(HINSTANCE instance, const char* templateName, HWND parent, DLGPROC proc) {
  return DialogBoxParam(instance, templateName, parent, proc, 0);
}

BOOL EndDialog(HWND dialog, int result) {
  DialogState* state = FindDialogState(dialog);
  if (state == nullptr || !IsWindow(dialog)) return FALSE;
  state->Ended = true;
  state->Result = result;
  if (!state->Modal) {
    // A modeless dialog is hidden, and its owner (or the next window) is active again.
    ShowWindow(dialog, SW_HIDE);
  }
  return TRUE;
}

BOOL MapDialogRect(HWND dialog, RECT* rect) {
  DialogState* state = FindDialogState(dialog);
  if (state == nullptr || rect == nullptr) return FALSE;
  *rect = UnitsToPixels(state->BaseUnits, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
  return TRUE;
}

namespace {

HBRUSH DialogBackground(HWND dialog, HDC dc) {
  LRESULT brush = SendMessage(dialog, WM_CTLCOLOR, reinterpret_cast<WPARAM>(dc),
                              CommandLParam(dialog, CTLCOLOR_DLG));
  if (brush != 0) return reinterpret_cast<HBRUSH>(brush);
  return GetSysColorBrush(COLOR_WINDOW);
}

// Default processing of the messages a dialog treats its own way.
LRESULT DialogDefault(HWND dialog, DialogState* state, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      return TRUE;
    case WM_ERASEBKGND: {
      HDC dc = reinterpret_cast<HDC>(wParam);
      RECT client;
      GetClientRect(dialog, &client);
      FillRect(dc, &client, DialogBackground(dialog, dc));
      return 1;
    }
    case WM_CTLCOLOR: {
      // Controls and the dialog itself draw on the window colour.
      HDC dc = reinterpret_cast<HDC>(wParam);
      SetBkColor(dc, GetSysColor(COLOR_WINDOW));
      SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
    }
    case WM_CLOSE: {
      // Closing a dialog is choosing Cancel, unless Cancel is disabled.
      HWND cancel = GetDlgItem(dialog, IDCANCEL);
      if (cancel == nullptr || IsWindowEnabled(cancel)) {
        SendMessage(dialog, WM_COMMAND, IDCANCEL, CommandLParam(cancel, BN_CLICKED));
      }
      return 0;
    }
    case DM_GETDEFID:
      return state->HasDefault ? MAKELPARAM(static_cast<WORD>(state->DefaultId), DC_HASDEFID) : 0;
    case DM_SETDEFID: {
      state->DefaultId = static_cast<int>(wParam);
      state->HasDefault = true;
      ShowFocusDefault(dialog, GetFocus());
      return TRUE;
    }
    case WM_NEXTDLGCTL: {
      HWND next = lParam ? reinterpret_cast<HWND>(wParam) : GetNextDlgTabItem(dialog, GetFocus(), wParam != 0);
      SetDialogFocus(dialog, next);
      return 0;
    }
    case WM_SETFOCUS: {
      HWND target = IsWindow(state->LastFocus) && GetParent(state->LastFocus) == dialog
                        ? state->LastFocus
                        : GetNextDlgTabItem(dialog, nullptr, FALSE);
      if (target) SetDialogFocus(dialog, target);
      return 0;
    }
    case WM_ACTIVATE: {
      if (wParam == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (focus && GetParent(focus) == dialog) state->LastFocus = focus;
        return 0;
      }
      // An active dialog has the focus: on the control that had it last,
      // else (through WM_SETFOCUS) on its first tab stop.
      HWND focus = GetFocus();
      if (focus == dialog || (focus != nullptr && GetParent(focus) == dialog)) return 0;
      if (IsWindow(state->LastFocus) && GetParent(state->LastFocus) == dialog) {
        SetDialogFocus(dialog, state->LastFocus);
      } else {
        SetFocus(dialog);
      }
      return 0;
    }
    case WM_SETFONT:
      if (wParam) state->Font = reinterpret_cast<HFONT>(wParam);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(state->Font);
    default:
      return DefWindowProc(dialog, message, wParam, lParam);
  }
}

}  // namespace

LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  DialogState* state = FindDialogState(dialog);
  if (state == nullptr) return DefWindowProc(dialog, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    LRESULT result = DefWindowProc(dialog, message, wParam, lParam);
    States().erase(dialog);
    return result;
  }
  if (state->Proc != nullptr && GetWindowProc(dialog) == DefDlgProc) {
    const LRESULT handled = state->Proc(dialog, message, wParam, lParam);
    // WM_INITDIALOG's answer is the procedure's own: FALSE when it set the focus itself.
    if (handled || message == WM_INITDIALOG) return handled;
    state = FindDialogState(dialog);
    if (state == nullptr) return 0;
  }
  return DialogDefault(dialog, state, message, wParam, lParam);
}
