// A dialog that serves as a main window: made modeless from its template,
// with a window class of its own (GetClassName, GetWindowClass) that the
// object registers before the dialog is made. A template that names that
// class gives the class's procedure every message and the dialog manager's
// DefDlgProc the rest; a template without a class name is run by the
// dialog manager's own class, the object answering through its table as a
// TDialog does. Ending it (EndDlg, Ok, Cancel) destroys the window, which
// ends the application when it is the main window.
#pragma once

#include "platform/owl/TDialog.h"

class TDlgWindow : public TDialog {
 public:
  TDlgWindow(TWindow* parent, const char* resourceName);

  bool Create() override;
  const char* GetClassName() override;
  void GetWindowClass(WNDCLASS& windowClass) override;
};
