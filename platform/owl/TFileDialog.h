// The framework's standard file dialog over COMMDLG's: "File Open" or
// "File Save As", given a path whose initial text may end in a mask.
// Execute returns IDOK with the chosen file's full path in the path, or
// IDCANCEL (the path untouched). SetupWindow runs when the dialog has
// filled its lists, so descendants may move it or change its caption.
#pragma once

#include "platform/owl/TDialog.h"

#include <string>

class TFileDialog : public TDialog {
 public:
  enum Variant { OPEN, SAVE };

  TFileDialog(TWindow* parent, Variant variant, std::string* path);

  int Execute() override;

  Variant Kind;

 private:
  static UINT Hook(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
  std::string* path_;
};
