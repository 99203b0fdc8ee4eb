// The program's file dialog: the framework's, centred on the screen, and
// captioned with FileDialogTitle when one is pending (the title then serves
// this dialog only). Opening, it offers the kinds of file an entry can
// hold (bitmaps first); saving, screen savers.
#pragma once

#include "platform/owl/TFileDialog.h"

class SaverFileDialog : public TFileDialog {
 public:
  SaverFileDialog(TWindow* parent, Variant variant, std::string* path);
  void SetupWindow() override;

  // The kinds of file an open dialog offers, in its order (FilterIndex 1
  // the first).
  static const std::vector<TFileType>& OpenTypes();
};
