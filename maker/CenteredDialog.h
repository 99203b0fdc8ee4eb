// A modal dialog that centres itself on the screen when it is set up:
// "FileExists" (IDOK overwrites, IDCANCEL chooses another name) and
// "ConfirmDelete" (IDOK deletes).
#pragma once

#include "platform/owl/TDialog.h"

class CenteredDialog : public TDialog {
 public:
  CenteredDialog(TWindow* parent, const char* resourceName) : TDialog(parent, resourceName) {}
  void SetupWindow() override;
};
