// A static text of a dialog template; SetText and GetText are TControl's.
#pragma once

#include "platform/owl/TControl.h"

class TStatic : public TControl {
 public:
  TStatic(TWindow* parent, int resourceId) : TControl(parent, resourceId) {}
};
