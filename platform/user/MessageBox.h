// Message boxes: a modal dialog with a caption, an icon, a text and its
// buttons, on top of every other window, centred on the screen. The call
// returns the id of the button chosen: with the mouse, by Enter (the
// default button), by Tab and Space, by a button's letter, or by Esc
// (Cancel, or the only button of a one-button box). A caption not given
// (null) reads "Error"; an empty one stays empty. The box's text also goes
// to standard error, so a run without a display still tells what it said.
#pragma once

#include "platform/kernel/WinTypes.h"

// Buttons.
constexpr UINT MB_OK = 0x0000;
constexpr UINT MB_OKCANCEL = 0x0001;
constexpr UINT MB_ABORTRETRYIGNORE = 0x0002;
constexpr UINT MB_YESNOCANCEL = 0x0003;
constexpr UINT MB_YESNO = 0x0004;
constexpr UINT MB_RETRYCANCEL = 0x0005;
constexpr UINT MB_TYPEMASK = 0x000F;
// Icons.
constexpr UINT MB_ICONHAND = 0x0010;
constexpr UINT MB_ICONSTOP = MB_ICONHAND;
constexpr UINT MB_ICONQUESTION = 0x0020;
constexpr UINT MB_ICONEXCLAMATION = 0x0030;
constexpr UINT MB_ICONASTERISK = 0x0040;
constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
constexpr UINT MB_ICONMASK = 0x00F0;
// Which button is the default (the first unless named).
constexpr UINT MB_DEFBUTTON1 = 0x0000;
constexpr UINT MB_DEFBUTTON2 = 0x0100;
constexpr UINT MB_DEFBUTTON3 = 0x0200;
constexpr UINT MB_DEFMASK = 0x0F00;
// Modality: every box here is modal to its owner and above all windows.
constexpr UINT MB_APPLMODAL = 0x0000;
constexpr UINT MB_SYSTEMMODAL = 0x1000;
constexpr UINT MB_TASKMODAL = 0x2000;

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// With an owner (or a control of it), that window takes no input while the
// box is up. When no box can be made the answer is IDOK.
int MessageBox(HWND owner, const char* text, const char* caption, UINT flags);
