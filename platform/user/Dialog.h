// The dialog manager: dialog templates as data, dialog units, modeless and
// modal dialogs, the default dialog procedure and the keyboard interface
// (Tab, arrows within a group, mnemonics, Enter, Esc), and the helpers that
// reach a dialog's controls by id.
//
// Templates are registered by name at start-up (the program's resources
// do it). A template is laid out in dialog units: a quarter of the dialog
// font's average character width across, an eighth of its height down.
// A template that names an unknown class or font makes no dialog: the
// manager says why on standard error and the call gives null (or -1).
#pragma once

#include "platform/gdi/GdiTypes.h"
#include "platform/kernel/WinTypes.h"
#include "platform/user/MessageBox.h"  // IDOK, IDCANCEL
#include "platform/user/Messages.h"
#include "platform/user/Window.h"

#include <string>
#include <vector>

struct DialogItemTemplate {
  int Id = 0;                 // -1 (0xFFFF) for "no id" statics and group boxes
  std::string ClassName;      // "BUTTON", "STATIC", "EDIT", "LISTBOX", or a registered class
  DWORD Style = 0;            // WS_CHILD | WS_VISIBLE are added by the dialog manager
  std::string Text;
  int X = 0, Y = 0, Cx = 0, Cy = 0;  // dialog units
  bool Hidden = false;        // made without WS_VISIBLE (a control the program shows later, or never)
};

struct DialogTemplate {
  std::string Name;           // looked up without regard to case
  DWORD Style = 0;            // WS_POPUP, WS_CAPTION, WS_BORDER, DS_MODALFRAME, WS_SYSMENU, ...
  std::string Caption;
  std::string ClassName;      // empty: the dialog manager's own class; else a class the program registered
  std::string FontName;       // empty: the System font
  int FontPoints = 0;
  int X = 0, Y = 0, Cx = 0, Cy = 0;  // dialog units
  std::vector<DialogItemTemplate> Items;  // in template order (= tab order)
};

// Replaces a template of the same name. A font no dialog may use is
// reported on standard error at once (a class, when the dialog is made).
void RegisterDialogTemplate(DialogTemplate dialog);
// Null when no template has the name.
const DialogTemplate* FindDialogTemplate(const char* name);
void ResetDialogTemplates();

using DLGPROC = BOOL (*)(HWND, UINT, WPARAM, LPARAM);

constexpr DWORD DS_SYSMODAL = 0x02L;
constexpr DWORD DS_SETFONT = 0x40L;
constexpr DWORD DS_MODALFRAME = 0x80L;

constexpr UINT DM_GETDEFID = WM_USER + 0;
constexpr UINT DM_SETDEFID = WM_USER + 1;
// DM_GETDEFID's answer carries DC_HASDEFID in its high word when there is a default button.
constexpr WORD DC_HASDEFID = 0x534B;

constexpr int DLGWINDOWEXTRA = 30;

// The name of the dialog manager's own window class.
constexpr const char* DIALOG_CLASS_NAME = "#32770";

// A dialog of a template with a ClassName: that class's window procedure
// gets every message and calls DefDlgProc for what it does not handle
// (that is how a dialog serves as a main window). Without a ClassName, the
// dialog manager's class calls proc first and does the default when proc
// returns FALSE. The dialog window gets WM_CREATE (param in the
// CREATESTRUCT's lpCreateParams) before any of its controls is made; param
// reaches WM_INITDIALOG. The dialog is shown after WM_INITDIALOG only when
// the template has WS_VISIBLE. Returns null (and reports why on standard
// error) when the template is missing or names an unknown class or font.
HWND CreateDialogParam(HINSTANCE instance, const char* templateName, HWND parent, DLGPROC proc, LPARAM param);
HWND CreateDialog(HINSTANCE instance, const char* templateName, HWND parent, DLGPROC proc);

// Modal: shows the dialog, disables parent (the owner) while it runs and
// runs its own message loop (timers and messages of other windows go on)
// until EndDialog; then re-enables the owner, destroys the dialog and
// returns EndDialog's result; -1 when it cannot be made. WM_QUIT arriving
// inside the loop ends the dialog and is posted again for the caller's loop.
int DialogBoxParam(HINSTANCE instance, const char* templateName, HWND parent, DLGPROC proc, LPARAM param);
int DialogBox(HINSTANCE instance, const char* templateName, HWND parent, DLGPROC proc);
// The same from a template that is not registered (one made at run time).
HWND CreateDialogIndirectParam(HINSTANCE instance, const DialogTemplate* dialog, HWND parent, DLGPROC proc,
                               LPARAM param);
int DialogBoxIndirectParam(HINSTANCE instance, const DialogTemplate* dialog, HWND parent, DLGPROC proc,
                           LPARAM param);

// Ends a modal dialog with result (its loop returns it), or hides a
// modeless one (the caller destroys it).
BOOL EndDialog(HWND dialog, int result);
LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// The keyboard interface; TRUE when msg was meant for dialog (or one of its
// controls) and has been handled, so the caller's loop drops it.
BOOL IsDialogMessage(HWND dialog, MSG* msg);
// Dialog units to pixels with the dialog's base units.
BOOL MapDialogRect(HWND dialog, RECT* rect);
// Dialog base units of a font: the average width of its letters A to Z and
// a to z, rounded up, and its height (tmHeight). fontName null or empty: the
// System font.
SIZE DialogBaseUnits(const char* fontName, int points);

BOOL SetDlgItemText(HWND dialog, int id, const char* text);
UINT GetDlgItemText(HWND dialog, int id, char* buffer, int size);
std::string GetDlgItemString(HWND dialog, int id);
BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned);
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
// The next (or previous) control with WS_TABSTOP that is visible and enabled, round the dialog.
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
// The next (or previous) visible, enabled control of control's group (a
// group starts at a WS_GROUP control), round the group.
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);

constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CYCAPTION = 4;
constexpr int SM_CXBORDER = 5;
constexpr int SM_CYBORDER = 6;
constexpr int SM_CXDLGFRAME = 7;
constexpr int SM_CYDLGFRAME = 8;
constexpr int SM_CXICON = 11;
constexpr int SM_CYICON = 12;
constexpr int SM_CXSIZE = 30;
constexpr int SM_CYSIZE = 31;
int GetSystemMetrics(int index);
