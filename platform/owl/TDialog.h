// The framework's dialog: a window made from a dialog template by the
// dialog manager. Run modally with Execute, which returns the result the
// dialog ended with (IDOK, IDCANCEL, or -1 when it could not be made).
//
// The object sees the dialog's messages through its response table as a
// window does. When the object is set up (WM_INITDIALOG) it binds its
// control objects and then runs SetupWindow. IDOK asks CanClose and ends
// the dialog with IDOK; IDCANCEL (the Cancel button, Esc, Close) ends it
// with IDCANCEL. What the table does not answer gets the dialog manager's
// default processing.
#pragma once

#include "platform/owl/TWindow.h"

#include <string>

class TDialog : public TWindow {
 public:
  TDialog(TWindow* parent, const char* resourceName);
  ~TDialog() override;

  // Runs the dialog modally over its parent and returns its result.
  virtual int Execute();
  // Makes the dialog modeless (shown when its template says WS_VISIBLE or
  // the caller shows it). False when it could not be made.
  bool Create() override;

  // Ends the dialog: a modal one returns result from Execute, a modeless
  // one is destroyed.
  virtual void EndDlg(int result);
  virtual void Ok(TMessage& msg);
  virtual void Cancel(TMessage& msg);

  void DefWndProc(TMessage& msg) override;

  std::string ResourceName;
  bool IsModal = false;

 protected:
  // The dialog manager's procedure for dialogs of its own class.
  static BOOL DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
  // Binds the control objects and runs SetupWindow.
  void WMInitDialog(TMessage& msg);

 private:
  // True while a message arrived through DialogProc: the default
  // processing is then the dialog manager's, which DialogProc asks for by
  // answering FALSE.
  bool inDialogProc_ = false;
  bool handled_ = false;
};
