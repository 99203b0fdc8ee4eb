/*
 * Forwards typing limits and selections to the bound edit, doing nothing while there is no window.
 */
#include "platform/owl/TEdit.h"

#include "platform/user/Controls.h"
#include "platform/user/MessageQueue.h"

void TEdit::LimitText(int limit) {
  if (HWindow) SendMessage(HWindow, EM_LIMITTEXT, static_cast<WPARAM>(limit), 0);
}

void TEdit::SetSelection(int start, int end) {
  if (HWindow) {
    // Both ends are cut to 16 bits: -1 travels as 0xFFFF.
    SendMessage(HWindow, EM_SETSEL, 0, MAKELPARAM(static_cast<WORD>(start), static_cast<WORD>(end)));
  }
}
