// A list box of a dialog template: its strings and its selection.
#pragma once

#include "platform/owl/TControl.h"

#include <string>

class TListBox : public TControl {
 public:
  TListBox(TWindow* parent, int resourceId) : TControl(parent, resourceId) {}

  // The index of the new string, or a negative number (LB_ERR) on failure.
  int AddString(const std::string& text);
  void ClearList();
  int GetCount() const;
  // The selected index, or a negative number when nothing is selected.
  int GetSelIndex() const;
  // -1 removes the selection; returns a negative number for an index out of range.
  int SetSelIndex(int index);
  std::string GetString(int index) const;
};
