// The program's file dialog: the framework's, centred on the screen, and
// captioned with FileDialogTitle when one is pending (the title then serves
// this dialog only).
#pragma once

#include "platform/owl/TFileDialog.h"

class SaverFileDialog : public TFileDialog {
 public:
  SaverFileDialog(TWindow* parent, Variant variant, std::string* path) : TFileDialog(parent, variant, path) {}
  void SetupWindow() override;
};
