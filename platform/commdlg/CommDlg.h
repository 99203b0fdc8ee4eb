// The common dialogs: the standard file dialog (GetOpenFileName,
// GetSaveFileName) and the colour dialog (ChooseColor), in the shapes of
// Windows 3.1's COMMDLG. Both run modally over their owner and come from
// dialog templates of this library ("FileOpen", "FileSave", "ChooseColor"),
// registered on first use unless the program registered its own.
//
// The file dialog works on the real file system: paths are '/'-separated
// and returned as they are on disk; a mask is matched without regard to
// case ("*.bmp" finds "LAKE.BMP"); names beginning with '.' are listed only
// when the mask begins with '.'.
#pragma once

#include "platform/kernel/WinTypes.h"

#include <string>

using COMMDLGHOOKPROC = UINT (*)(HWND, UINT, WPARAM, LPARAM);

// ---- the file dialog ----

constexpr DWORD OFN_READONLY = 0x00000001;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;  // not done: the callers ask themselves
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
constexpr DWORD OFN_SHOWHELP = 0x00000010;
constexpr DWORD OFN_ENABLEHOOK = 0x00000020;
constexpr DWORD OFN_ENABLETEMPLATE = 0x00000040;
constexpr DWORD OFN_NOVALIDATE = 0x00000100;
// Open only: several files of one directory may be chosen (click,
// Shift+click, Ctrl+click, Shift+arrows in the file list, on the template
// "MultiFileOpen"); the name edit shows them separated by blanks, a name
// with a blank in quotes. See lpstrFile for the answer.
constexpr DWORD OFN_ALLOWMULTISELECT = 0x00000200;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;

// Control ids of the file dialog's template.
constexpr int FILE_NAME_EDIT = 100;    // edt1 of Windows 3.1: the typed name or mask
constexpr int FILE_DIRECTORY = 101;    // the current directory
constexpr int FILE_LIST = 102;
constexpr int FILE_DIRECTORY_LIST = 103;
constexpr int FILE_TYPE_COMBO = 1136;  // cmb1 of Windows 3.1: "List Files of Type", the filter's descriptions

struct OPENFILENAME {
  DWORD lStructSize = sizeof(OPENFILENAME);
  HWND hwndOwner = nullptr;
  HINSTANCE hInstance = nullptr;
  // Pairs of description and mask, each ending in a zero, the last pair
  // followed by another zero ("Bitmaps\0*.bmp\0\0"); may be null. The
  // descriptions fill the "List Files of Type" box, which starts on the
  // nFilterIndex'th (1 the first; 0 or past the end: the first). Its mask is
  // used when the initial text has none; when it has one, that mask is
  // used, and the box shows the description whose mask is the same (else
  // the nFilterIndex'th). Choosing a type puts its mask in the name edit
  // and lists the directory's files by it. Without a filter the box is
  // empty and disabled.
  const char* lpstrFilter = nullptr;
  char* lpstrCustomFilter = nullptr;  // not used
  DWORD nMaxCustFilter = 0;
  DWORD nFilterIndex = 0;  // out, after OK with a filter: the type chosen last (1 the first)
  // In: the initial text, a name or a mask, with or without a directory
  // ("/home/me/pictures/*.bmp", "gmtest.scr"). Out, after OK: the chosen
  // file's full path. nMaxFile is the buffer's size; a longer path is
  // refused with a message and the dialog stays open. With
  // OFN_ALLOWMULTISELECT and more than one file chosen: the directory, a
  // zero, each name followed by a zero, and another zero after the last
  // ("/home/me/pictures\0a.jpg\0b.jpg\0\0"); nFileOffset is then where
  // the first name starts. Linux names may hold blanks, so the blank-
  // separated answer of Windows 3.1 would not name them.
  char* lpstrFile = nullptr;
  DWORD nMaxFile = 0;
  char* lpstrFileTitle = nullptr;  // out: the name without its directory, when given
  DWORD nMaxFileTitle = 0;
  const char* lpstrInitialDir = nullptr;  // when the initial text names no directory
  const char* lpstrTitle = nullptr;       // the caption; null: "Open" or "Save As"
  DWORD Flags = 0;
  WORD nFileOffset = 0;     // out: where the name starts in lpstrFile
  WORD nFileExtension = 0;  // out: where its extension starts (0 for none)
  // Appended (after a '.') when the typed name has no extension; null: the
  // extension of the initial text's name or mask, if any.
  const char* lpstrDefExt = nullptr;
  LPARAM lCustData = 0;
  // With OFN_ENABLEHOOK: called with each message of the dialog before the
  // dialog's own handling, which it skips when the hook answers nonzero;
  // WM_INITDIALOG comes after the dialog has filled its lists, with lParam
  // the OPENFILENAME*.
  COMMDLGHOOKPROC lpfnHook = nullptr;
  const char* lpTemplateName = nullptr;  // with OFN_ENABLETEMPLATE: a template of the program's
};

// TRUE when the user chose a file (lpstrFile holds its path); FALSE on
// Cancel or when the dialog could not be made.
BOOL GetOpenFileName(OPENFILENAME* ofn);
BOOL GetSaveFileName(OPENFILENAME* ofn);

// ---- the colour dialog ----

constexpr DWORD CC_RGBINIT = 0x00000001;
constexpr DWORD CC_FULLOPEN = 0x00000002;
constexpr DWORD CC_PREVENTFULLOPEN = 0x00000004;
constexpr DWORD CC_SHOWHELP = 0x00000008;
constexpr DWORD CC_ENABLEHOOK = 0x00000010;
constexpr DWORD CC_ENABLETEMPLATE = 0x00000020;

constexpr int BASIC_COLOR_COUNT = 48;
constexpr int CUSTOM_COLOR_COUNT = 16;
// Control ids of the two swatch grids in the "ChooseColor" template (eight
// cells a row; the basic colours in six rows, the custom ones in two).
constexpr int BASIC_COLORS_ID = 0x02D0;
constexpr int CUSTOM_COLORS_ID = 0x02D1;
// Its colour part: the sample, the red, green and blue edits (0 to 255)
// and their labels, "Define Custom Colors..." and "Add to Custom Colors".
constexpr int COLOR_SAMPLE_ID = 0x02D2;
constexpr int COLOR_RED_ID = 0x02C2;
constexpr int COLOR_GREEN_ID = 0x02C3;
constexpr int COLOR_BLUE_ID = 0x02C4;
constexpr int COLOR_DEFINE_ID = 0x02CF;
constexpr int COLOR_ADD_ID = 0x02C8;
constexpr int COLOR_SAMPLE_LABEL_ID = 0x02DA;
constexpr int COLOR_RED_LABEL_ID = 0x02DB;
constexpr int COLOR_GREEN_LABEL_ID = 0x02DC;
constexpr int COLOR_BLUE_LABEL_ID = 0x02DD;

struct CHOOSECOLOR {
  DWORD lStructSize = sizeof(CHOOSECOLOR);
  HWND hwndOwner = nullptr;
  HINSTANCE hInstance = nullptr;
  COLORREF rgbResult = 0;           // in with CC_RGBINIT: the colour first selected; out: the chosen one
  COLORREF* lpCustColors = nullptr;  // 16 colours, shown as the custom colours
  DWORD Flags = 0;
  LPARAM lCustData = 0;
  COMMDLGHOOKPROC lpfnHook = nullptr;  // as OPENFILENAME's, with CC_ENABLEHOOK
  const char* lpTemplateName = nullptr;
};

// The 48 basic colours, 8 a row, in the dialog's order.
COLORREF BasicColor(int index);

// TRUE with rgbResult set (and lpCustColors written back) when the user
// chose OK; FALSE on Cancel. CC_FULLOPEN opens with the colour part shown,
// CC_PREVENTFULLOPEN disables "Define Custom Colors...". The colour part
// takes red, green and blue values; it has no hue, saturation and
// luminance spectrum.
BOOL ChooseColor(CHOOSECOLOR* cc);
