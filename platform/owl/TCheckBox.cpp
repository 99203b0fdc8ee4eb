/*
 * Reads and sets a check box's state by message; while unbound, reads give BF_UNCHECKED and writes
 * are dropped.
 */
#include "platform/owl/TCheckBox.h"

#include "platform/user/Controls.h"
#include "platform/user/MessageQueue.h"

UINT TCheckBox::GetCheck() const {
  return HWindow ? static_cast<UINT>(SendMessage(HWindow, BM_GETCHECK, 0, 0)) : BF_UNCHECKED;
}

void TCheckBox::SetCheck(UINT state) {
  if (HWindow) SendMessage(HWindow, BM_SETCHECK, state, 0);
}
