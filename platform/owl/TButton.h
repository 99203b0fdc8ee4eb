// A push button of a dialog template.
#pragma once

#include "platform/owl/TControl.h"

class TButton : public TControl {
 public:
  TButton(TWindow* parent, int resourceId) : TControl(parent, resourceId) {}
};
