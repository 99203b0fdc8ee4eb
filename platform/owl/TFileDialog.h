// The framework's standard file dialog over COMMDLG's: "File Open" or
// "File Save As", given a path whose initial text may end in a mask.
// Execute returns IDOK with the chosen file's full path in the path, or
// IDCANCEL (the path untouched). SetupWindow runs when the dialog has
// filled its lists, so descendants may move it or change its caption.
// Filter, when given, fills the dialog's "List Files of Type" box, which
// starts on FilterIndex (1 the first); after IDOK FilterIndex is the type
// chosen last. With MultiSelect an open dialog takes several files of
// one directory: after IDOK Chosen holds their full paths in the order of
// the file list (one path when one file was chosen), and the path the
// first of them.
#pragma once

#include "platform/owl/TDialog.h"

#include <string>
#include <vector>

struct TFileType {
  std::string Description;  // "Bitmaps (*.bmp)"
  std::string Mask;         // "*.bmp", or several separated by ';'
};

class TFileDialog : public TDialog {
 public:
  enum Variant { OPEN, SAVE };

  TFileDialog(TWindow* parent, Variant variant, std::string* path);

  int Execute() override;

  Variant Kind;
  std::vector<TFileType> Filter;
  int FilterIndex = 1;
  bool MultiSelect = false;
  std::vector<std::string> Chosen;

 private:
  std::string FilterString() const;
  static UINT Hook(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
  std::string* path_;
};
