// A check box of a dialog template.
#pragma once

#include "platform/owl/TButton.h"

class TCheckBox : public TButton {
 public:
  TCheckBox(TWindow* parent, int resourceId) : TButton(parent, resourceId) {}

  void Check() { SetCheck(BF_CHECKED); }
  void Uncheck() { SetCheck(BF_UNCHECKED); }
  // BF_UNCHECKED or BF_CHECKED (BM_GETCHECK).
  UINT GetCheck() const;
  void SetCheck(UINT state);

  static constexpr UINT BF_UNCHECKED = 0;
  static constexpr UINT BF_CHECKED = 1;
};
