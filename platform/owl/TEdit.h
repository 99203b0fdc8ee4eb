// A single-line edit of a dialog template.
#pragma once

#include "platform/owl/TStatic.h"

class TEdit : public TStatic {
 public:
  TEdit(TWindow* parent, int resourceId) : TStatic(parent, resourceId) {}

  // At most limit characters may be typed (EM_LIMITTEXT).
  void LimitText(int limit);
  // Selects characters start to end (an end past the text: its end).
  void SetSelection(int start, int end);
};
