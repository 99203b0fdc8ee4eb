// "SaverSaved": the notice at the end of a save. Its text says where the
// new saver shows up and, when the maker was to make the install program,
// whether the setup program was modified or why it was not; a last line
// says how the saver gets onto this desktop: with the setup program when
// it was made, else with glimmer-desktop.
#pragma once

#include "platform/owl/TDialog.h"

#include <string>
#include <utility>

class SaverSavedDialog : public TDialog {
 public:
  SaverSavedDialog(TWindow* parent, std::string saverPath)
      : TDialog(parent, "SaverSaved"), saverPath_(std::move(saverPath)) {}
  void SetupWindow() override;

  // The notice for the maker's options, whether the setup program was
  // patched, and the new saver's path.
  static std::string NoticeText(bool makeSetup, bool storeBitmaps, bool setupPatched, const std::string& saverPath);

  static constexpr int NOTICE_TEXT = 101;

 private:
  std::string saverPath_;
};
