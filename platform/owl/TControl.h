// Control objects bound to the controls of a dialog template by id. The
// dialog (TDialog, TDlgWindow) binds every control object it adopted when
// its window is made, before its SetupWindow; from then on the object's
// HWindow is the control's window. The control's window belongs to the
// dialog: the object never destroys it, and messages of the control go to
// the control's own class, not through the object.
#pragma once

#include "platform/owl/TWindow.h"

#include <string>

class TControl : public TWindow {
 public:
  // The parent (the dialog object) takes ownership of the new object.
  TControl(TWindow* parent, int resourceId);
  ~TControl() override;

  // Bound controls are made by the dialog manager, not by the object.
  bool Create() override;
  // Finds the control with the object's id in dialog; false when none.
  virtual bool Bind(HWND dialog);

  int GetId() const { return Attr.Id; }
  void SetText(const std::string& text);
  std::string GetText() const;
  void Enable(bool enable);
  bool IsEnabled() const;
};
