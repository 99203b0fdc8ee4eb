// The configuration dialog, the application's main window whenever the
// program runs for configuration. One type serves two templates:
// "ConfigDialog" for the maker (the image list, Test, Save as New
// Screensaver, the options "Store Images in Saver" and "Make Install
// Program", Exit) and "SaverSetupDialog" for a made saver (its description
// and the password options). Making one sets the run mode to 0, so closing
// it ends the program unless a command (Test) asked for another pass.
#pragma once

#include "platform/owl/TDlgWindow.h"

class PaintedControl;
class TButton;
class TCheckBox;

class SetupDialog : public TDlgWindow {
 public:
  SetupDialog(TWindow* parent, const char* resourceName);
  // Done: kills timer 99, writes the maker's options (when EndDlg has
  // not), and deletes the logo and the grey pen after the window and its
  // control objects.
  ~SetupDialog() override;

  const char* GetClassName() override;
  void GetWindowClass(WNDCLASS& windowClass) override;
  void SetupWindow() override;
  void Ok(TMessage& msg) override;
  // Writes the maker's options before the dialog goes (any way it goes).
  void EndDlg(int result) override;

  // Refills the image list box: the add line, then each entry's path.
  virtual void FillImageList();

  static constexpr UINT REOPEN_TIMER = 99;
  static constexpr UINT REOPEN_DELAY_MS = 300;

 private:
  void WMTimer(TMessage& msg);
  void WMDrawItem(TMessage& msg);
  void CmTest(TMessage& msg);
  void CmSaveAsNewSaver(TMessage& msg);
  void CmImageList(TMessage& msg);
  void CmStoreImages(TMessage& msg);
  void CmMakeInstall(TMessage& msg);
  void CmPasswordProtected(TMessage& msg);
  void CmSetPassword(TMessage& msg);
  // Opens the image settings for the list's selection (or, after a
  // single-entry test, for the entry tested).
  void EditSelectedEntry();

  bool isMaker_;
  // The maker's options were written, or the user gave them up.
  bool optionsSettled_ = false;
  PaintedControl* logo_ = nullptr;
  PaintedControl* background_ = nullptr;
  PaintedControl* listFrame_ = nullptr;
  PaintedControl* buttonFrames_ = nullptr;
  PaintedControl* exitFrame_ = nullptr;
  PaintedControl* storeImages_ = nullptr;
  PaintedControl* makeInstall_ = nullptr;
  TCheckBox* passwordProtected_ = nullptr;
  TButton* setPassword_ = nullptr;
};
