// The standard control classes BUTTON, STATIC, EDIT, LISTBOX and COMBOBOX: their
// styles, messages and notifications in Win16 numbering (each class counts
// its messages from WM_USER), and how a control tells its parent what
// happened. The window procedures live in platform/user/controls/.
//
// A control keeps its own text (WM_SETTEXT/WM_GETTEXT/WM_GETTEXTLENGTH),
// draws with the font WM_SETFONT gave it (the System font until then) in
// the system colours, and notifies its parent with WM_COMMAND: wParam is
// the control's id, lParam carries the control and the notification code
// (CommandLParam below, the one packing of the whole platform).
//
// Named for completeness but not done: ES_MULTILINE, ES_CENTER and ES_RIGHT
// (an edit is one left-aligned line), LBS_MULTIPLESEL, LBS_OWNERDRAWFIXED
// and LBS_USETABSTOPS (a list box holds strings, with one selection or,
// with LBS_EXTENDEDSEL, several),
// BS_USERBUTTON (drawn as a push button), LB_DIR. A combo box is the
// drop-down list kind only: CBS_SIMPLE and CBS_DROPDOWN are taken as
// CBS_DROPDOWNLIST (no edit field of its own).
#pragma once

#include "platform/kernel/WinTypes.h"
#include "platform/user/Messages.h"
#include "platform/user/Window.h"

// Registers "BUTTON", "STATIC", "EDIT", "LISTBOX" and "COMBOBOX" (again after the
// window table was reset).
void RegisterControlClasses();

// WM_COMMAND and WM_CTLCOLOR carry a window and a 16-bit code in lParam.
// Win16 packed them as MAKELONG(hwnd, code); our handles are wider than 16
// bits, so the handle's low word sits in the low word, the code in the
// high word (HIWORD(lParam) is the code, as callers of Win16 expect) and
// the rest of the handle above bit 31.
inline LPARAM CommandLParam(HWND control, WORD code) {
  const std::uintptr_t number = HandleNumber(control);
  return static_cast<LPARAM>((number & 0xFFFF) | (static_cast<std::uintptr_t>(code) << 16) |
                             ((number >> 16) << 32));
}
inline HWND CommandControl(LPARAM lParam) {
  const auto value = static_cast<std::uintptr_t>(lParam);
  return HandleFromNumber<HWND>((value & 0xFFFF) | ((value >> 32) << 16));
}
inline WORD CommandCode(LPARAM lParam) { return HIWORD(static_cast<std::uintptr_t>(lParam)); }

// Scroll-bar window styles.
constexpr DWORD WS_VSCROLL = 0x00200000;
constexpr DWORD WS_HSCROLL = 0x00100000;

// What a control wants of the dialog manager's keyboard interface.
constexpr UINT WM_GETDLGCODE = 0x0087;
constexpr LRESULT DLGC_WANTARROWS = 0x0001;
constexpr LRESULT DLGC_WANTTAB = 0x0002;
constexpr LRESULT DLGC_WANTALLKEYS = 0x0004;
constexpr LRESULT DLGC_WANTMESSAGE = 0x0004;
constexpr LRESULT DLGC_HASSETSEL = 0x0008;  // select all with EM_SETSEL when tabbed to
constexpr LRESULT DLGC_DEFPUSHBUTTON = 0x0010;
constexpr LRESULT DLGC_UNDEFPUSHBUTTON = 0x0020;
constexpr LRESULT DLGC_RADIOBUTTON = 0x0040;
constexpr LRESULT DLGC_WANTCHARS = 0x0080;
constexpr LRESULT DLGC_STATIC = 0x0100;
constexpr LRESULT DLGC_BUTTON = 0x2000;

// WM_CTLCOLOR's kinds (HIWORD of lParam; wParam is the control's DC). A
// parent that answers with a brush paints the control's background with
// it and may set the DC's text and background colours; an answer of 0
// keeps the system colours.
constexpr WORD CTLCOLOR_MSGBOX = 0;
constexpr WORD CTLCOLOR_EDIT = 1;
constexpr WORD CTLCOLOR_LISTBOX = 2;
constexpr WORD CTLCOLOR_BTN = 3;
constexpr WORD CTLCOLOR_DLG = 4;
constexpr WORD CTLCOLOR_SCROLLBAR = 5;
constexpr WORD CTLCOLOR_STATIC = 6;

// ---- BUTTON ----
constexpr DWORD BS_PUSHBUTTON = 0x00;
constexpr DWORD BS_DEFPUSHBUTTON = 0x01;
constexpr DWORD BS_CHECKBOX = 0x02;
constexpr DWORD BS_AUTOCHECKBOX = 0x03;
constexpr DWORD BS_RADIOBUTTON = 0x04;
constexpr DWORD BS_3STATE = 0x05;
constexpr DWORD BS_AUTO3STATE = 0x06;
constexpr DWORD BS_GROUPBOX = 0x07;
constexpr DWORD BS_USERBUTTON = 0x08;
constexpr DWORD BS_AUTORADIOBUTTON = 0x09;
constexpr DWORD BS_OWNERDRAW = 0x0B;
constexpr DWORD BS_LEFTTEXT = 0x20;
constexpr DWORD BS_TYPEMASK = 0x0F;

constexpr UINT BM_GETCHECK = WM_USER + 0;
constexpr UINT BM_SETCHECK = WM_USER + 1;
constexpr UINT BM_GETSTATE = WM_USER + 2;
constexpr UINT BM_SETSTATE = WM_USER + 3;  // wParam nonzero: shown pressed
constexpr UINT BM_SETSTYLE = WM_USER + 4;  // wParam: new style; lParam nonzero: repaint

constexpr WORD BN_CLICKED = 0;
constexpr WORD BN_PAINT = 1;
constexpr WORD BN_HILITE = 2;
constexpr WORD BN_UNHILITE = 3;
constexpr WORD BN_DISABLE = 4;
constexpr WORD BN_DOUBLECLICKED = 5;

constexpr UINT BST_UNCHECKED = 0;
constexpr UINT BST_CHECKED = 1;
constexpr UINT BST_INDETERMINATE = 2;
// BM_GETSTATE's bits above the check state.
constexpr UINT BST_PUSHED = 0x0004;
constexpr UINT BST_FOCUS = 0x0008;

// Owner-drawn buttons and list boxes: WM_DRAWITEM to the parent, wParam the
// control's id, lParam a DRAWITEMSTRUCT*.
struct DRAWITEMSTRUCT {
  UINT CtlType = 0;
  UINT CtlID = 0;
  UINT itemID = 0;
  UINT itemAction = 0;
  UINT itemState = 0;
  HWND hwndItem = nullptr;
  HDC hDC = nullptr;
  RECT rcItem;
  DWORD itemData = 0;
};
constexpr UINT ODT_LISTBOX = 2;
constexpr UINT ODT_BUTTON = 4;
constexpr UINT ODA_DRAWENTIRE = 0x0001;
constexpr UINT ODA_SELECT = 0x0002;
constexpr UINT ODA_FOCUS = 0x0004;
constexpr UINT ODS_SELECTED = 0x0001;
constexpr UINT ODS_GRAYED = 0x0002;
constexpr UINT ODS_DISABLED = 0x0004;
constexpr UINT ODS_CHECKED = 0x0008;
constexpr UINT ODS_FOCUS = 0x0010;

// ---- STATIC ----
constexpr DWORD SS_LEFT = 0x00;
constexpr DWORD SS_CENTER = 0x01;
constexpr DWORD SS_RIGHT = 0x02;
constexpr DWORD SS_ICON = 0x03;
constexpr DWORD SS_BLACKRECT = 0x04;
constexpr DWORD SS_GRAYRECT = 0x05;
constexpr DWORD SS_WHITERECT = 0x06;
constexpr DWORD SS_BLACKFRAME = 0x07;
constexpr DWORD SS_GRAYFRAME = 0x08;
constexpr DWORD SS_WHITEFRAME = 0x09;
constexpr DWORD SS_SIMPLE = 0x0B;
constexpr DWORD SS_LEFTNOWORDWRAP = 0x0C;
constexpr DWORD SS_TYPEMASK = 0x0F;
constexpr DWORD SS_NOPREFIX = 0x80;

constexpr UINT STM_SETICON = WM_USER + 0;  // wParam: HICON; returns the previous one
constexpr UINT STM_GETICON = WM_USER + 1;

// ---- EDIT ----
constexpr DWORD ES_LEFT = 0x0000;
constexpr DWORD ES_CENTER = 0x0001;
constexpr DWORD ES_RIGHT = 0x0002;
constexpr DWORD ES_MULTILINE = 0x0004;
constexpr DWORD ES_UPPERCASE = 0x0008;
constexpr DWORD ES_LOWERCASE = 0x0010;
constexpr DWORD ES_PASSWORD = 0x0020;
constexpr DWORD ES_AUTOVSCROLL = 0x0040;
constexpr DWORD ES_AUTOHSCROLL = 0x0080;
constexpr DWORD ES_NOHIDESEL = 0x0100;
constexpr DWORD ES_OEMCONVERT = 0x0400;
constexpr DWORD ES_READONLY = 0x0800;

// EM_GETSEL answers MAKELONG(start, end); EM_SETSEL takes them in lParam
// the same way (an end of 0xFFFF, or past the text, means its end).
constexpr UINT EM_GETSEL = WM_USER + 0;
constexpr UINT EM_SETSEL = WM_USER + 1;
constexpr UINT EM_GETMODIFY = WM_USER + 8;
constexpr UINT EM_SETMODIFY = WM_USER + 9;
constexpr UINT EM_REPLACESEL = WM_USER + 18;  // lParam: const char*
constexpr UINT EM_LIMITTEXT = WM_USER + 21;   // wParam: characters, 0 for no limit
constexpr UINT EM_SETPASSWORDCHAR = WM_USER + 28;
constexpr UINT EM_GETPASSWORDCHAR = WM_USER + 34;

constexpr WORD EN_SETFOCUS = 0x0100;
constexpr WORD EN_KILLFOCUS = 0x0200;
constexpr WORD EN_CHANGE = 0x0300;
constexpr WORD EN_UPDATE = 0x0400;
constexpr WORD EN_ERRSPACE = 0x0500;
constexpr WORD EN_MAXTEXT = 0x0501;
constexpr WORD EN_HSCROLL = 0x0601;

// ---- LISTBOX ----
constexpr DWORD LBS_NOTIFY = 0x0001;
constexpr DWORD LBS_SORT = 0x0002;
constexpr DWORD LBS_NOREDRAW = 0x0004;
constexpr DWORD LBS_MULTIPLESEL = 0x0008;
constexpr DWORD LBS_OWNERDRAWFIXED = 0x0010;
constexpr DWORD LBS_HASSTRINGS = 0x0040;
constexpr DWORD LBS_USETABSTOPS = 0x0080;
constexpr DWORD LBS_NOINTEGRALHEIGHT = 0x0100;
// Several lines may be selected: a click selects one line, Shift+click the
// lines from the anchor (the line clicked last without Shift) to it,
// Ctrl+click adds or takes away one; Shift+arrows stretch the selection
// from the anchor, Ctrl+arrows move the focus rectangle alone, Ctrl+Space
// adds or takes away its line. LB_GETCURSEL gives the focus line.
constexpr DWORD LBS_EXTENDEDSEL = 0x0800;
constexpr DWORD LBS_STANDARD = LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_BORDER;

constexpr UINT LB_ADDSTRING = WM_USER + 1;     // lParam: const char*; returns the index
constexpr UINT LB_INSERTSTRING = WM_USER + 2;  // wParam: index, -1 for the end
constexpr UINT LB_DELETESTRING = WM_USER + 3;  // returns the count left
constexpr UINT LB_RESETCONTENT = WM_USER + 5;
constexpr UINT LB_SETSEL = WM_USER + 6;        // extended: wParam TRUE selects, FALSE not; lParam index, -1 all
constexpr UINT LB_SETCURSEL = WM_USER + 7;     // wParam: index, -1 for none
constexpr UINT LB_GETSEL = WM_USER + 8;        // wParam: index; > 0 when selected
constexpr UINT LB_GETCURSEL = WM_USER + 9;
constexpr UINT LB_GETTEXT = WM_USER + 10;      // lParam: char* big enough for LB_GETTEXTLEN + 1
constexpr UINT LB_GETTEXTLEN = WM_USER + 11;
constexpr UINT LB_GETCOUNT = WM_USER + 12;
constexpr UINT LB_SELECTSTRING = WM_USER + 13; // wParam: index to search after, -1 from the start
constexpr UINT LB_DIR = WM_USER + 14;          // not provided (LB_ERR): the file dialog lists directories itself
constexpr UINT LB_GETTOPINDEX = WM_USER + 15;
constexpr UINT LB_FINDSTRING = WM_USER + 16;   // prefix match without regard to case
constexpr UINT LB_GETSELCOUNT = WM_USER + 17;  // extended: how many are selected (LB_ERR otherwise)
constexpr UINT LB_GETSELITEMS = WM_USER + 18;  // extended: wParam room, lParam int*; the selected lines in order
constexpr UINT LB_SETTOPINDEX = WM_USER + 24;
constexpr UINT LB_GETITEMRECT = WM_USER + 25;  // lParam: RECT*
constexpr UINT LB_GETITEMDATA = WM_USER + 26;
constexpr UINT LB_SETITEMDATA = WM_USER + 27;
constexpr UINT LB_GETITEMHEIGHT = WM_USER + 34;

constexpr LRESULT LB_OKAY = 0;
constexpr LRESULT LB_ERR = -1;
constexpr LRESULT LB_ERRSPACE = -2;

constexpr WORD LBN_ERRSPACE = static_cast<WORD>(-2);
constexpr WORD LBN_SELCHANGE = 1;
constexpr WORD LBN_DBLCLK = 2;
constexpr WORD LBN_SELCANCEL = 3;
constexpr WORD LBN_SETFOCUS = 4;
constexpr WORD LBN_KILLFOCUS = 5;

// ---- COMBOBOX ----
// A field showing the selected string with a button at its right; a click
// on either, Alt+Down or F4 drops a list of the strings below it. The
// height a combo box is made with is the field and the dropped list
// together; the window itself is as high as the field.
constexpr DWORD CBS_SIMPLE = 0x0001;
constexpr DWORD CBS_DROPDOWN = 0x0002;
constexpr DWORD CBS_DROPDOWNLIST = 0x0003;
constexpr DWORD CBS_SORT = 0x0100;

// Win16 numbering, as for the other classes: Win32 moved these to 0x0140
// and up, keeping the order.
constexpr UINT CB_ADDSTRING = WM_USER + 3;     // lParam: const char*; returns the index
constexpr UINT CB_DELETESTRING = WM_USER + 4;  // returns the count left
constexpr UINT CB_GETCOUNT = WM_USER + 6;
constexpr UINT CB_GETCURSEL = WM_USER + 7;
constexpr UINT CB_GETLBTEXT = WM_USER + 8;     // lParam: char* big enough for CB_GETLBTEXTLEN + 1
constexpr UINT CB_GETLBTEXTLEN = WM_USER + 9;
constexpr UINT CB_INSERTSTRING = WM_USER + 10; // wParam: index, -1 for the end
constexpr UINT CB_RESETCONTENT = WM_USER + 11;
constexpr UINT CB_SETCURSEL = WM_USER + 14;    // wParam: index, -1 for none; no notification
constexpr UINT CB_SHOWDROPDOWN = WM_USER + 15; // wParam: TRUE drops the list, FALSE closes it
constexpr UINT CB_GETITEMDATA = WM_USER + 16;
constexpr UINT CB_SETITEMDATA = WM_USER + 17;
constexpr UINT CB_GETDROPPEDSTATE = WM_USER + 23;

constexpr LRESULT CB_OKAY = 0;
constexpr LRESULT CB_ERR = -1;

constexpr WORD CBN_SELCHANGE = 1;  // the user chose another string
constexpr WORD CBN_SETFOCUS = 3;
constexpr WORD CBN_KILLFOCUS = 4;
constexpr WORD CBN_DROPDOWN = 7;   // before the list drops
constexpr WORD CBN_CLOSEUP = 8;    // after it closed, before CBN_SELCHANGE
