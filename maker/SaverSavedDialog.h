// "SaverSaved": the notice at the end of a save. Its text says where the
// new saver shows up and, when the maker was to make the install program,
// whether the setup program was modified or why it was not.
#pragma once

#include "platform/owl/TDialog.h"

#include <string>

class SaverSavedDialog : public TDialog {
 public:
  explicit SaverSavedDialog(TWindow* parent) : TDialog(parent, "SaverSaved") {}
  void SetupWindow() override;

  // The notice for the maker's options and whether the setup program was patched.
  static std::string NoticeText(bool makeSetup, bool storeBitmaps, bool setupPatched);

  static constexpr int NOTICE_TEXT = 101;
};
