// The file dialog's templates, after the layout of Windows 3.1's: the name
// edit over the file list on the left with the "List Files of Type" box
// under it, the current directory over the directory list in the middle,
// OK and Cancel on the right. Windows 3.1 had a "Drives" box under the
// directories; a Linux file system has one root, so there is none.
// "FileOpen" and "FileSave" differ only in their captions; "MultiFileOpen",
// the open dialog of OFN_ALLOWMULTISELECT, in its file list, which takes
// several selections.
#include "platform/commdlg/CommonDialog.h"
#include "platform/user/Controls.h"

namespace commdlg {
namespace {

DialogTemplate FileTemplate(const char* name, const char* caption, DWORD fileListStyle = 0) {
  DialogTemplate d;
  d.Name = name;
  d.Style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
  d.Caption = caption;
  d.FontName = "Helv";
  d.FontPoints = 8;
  d.X = 36;
  d.Y = 24;
  d.Cx = 268;
  d.Cy = 134;
  d.Items = {
      {-1, "STATIC", SS_LEFT, "File &Name:", 6, 6, 90, 9},
      {FILE_NAME_EDIT, "EDIT", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP, "", 6, 16, 90, 12},
      {FILE_LIST, "LISTBOX", LBS_SORT | LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP | fileListStyle, "", 6, 32, 90,
       74},
      {-1, "STATIC", SS_LEFT, "List Files of &Type:", 6, 108, 90, 9},
      {FILE_TYPE_COMBO, "COMBOBOX", CBS_DROPDOWNLIST | WS_TABSTOP, "", 6, 118, 90, 60},
      {-1, "STATIC", SS_LEFT, "&Directories:", 110, 6, 94, 9},
      {FILE_DIRECTORY, "STATIC", SS_LEFTNOWORDWRAP | SS_NOPREFIX, "", 110, 18, 94, 9},
      {FILE_DIRECTORY_LIST, "LISTBOX", LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP, "", 110, 32, 94, 74},
      {IDOK, "BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, "OK", 212, 6, 50, 14},
      {IDCANCEL, "BUTTON", BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, "Cancel", 212, 24, 50, 14},
  };
  return d;
}

}  // namespace

void RegisterFileDialogTemplates() {
  if (!FindDialogTemplate("FileOpen")) RegisterDialogTemplate(FileTemplate("FileOpen", "Open"));
  if (!FindDialogTemplate("FileSave")) RegisterDialogTemplate(FileTemplate("FileSave", "Save As"));
  if (!FindDialogTemplate("MultiFileOpen")) {
    RegisterDialogTemplate(FileTemplate("MultiFileOpen", "Open", LBS_EXTENDEDSEL));
  }
}

}  // namespace commdlg
