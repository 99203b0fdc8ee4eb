/*
 * Drives a list box by messages; while unbound, adding and selecting give LB_ERR, the count is 0
 * and text is empty.
 */
#include "platform/owl/TListBox.h"

#include "platform/user/Controls.h"
#include "platform/user/MessageQueue.h"

#include <vector>

int TListBox::AddString(const std::string& text) {
  if (!HWindow) return LB_ERR;
  return static_cast<int>(SendMessage(HWindow, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str())));
}

void TListBox::ClearList() {
  if (HWindow) SendMessage(HWindow, LB_RESETCONTENT, 0, 0);
}

int TListBox::GetCount() const {
  return HWindow ? static_cast<int>(SendMessage(HWindow, LB_GETCOUNT, 0, 0)) : 0;
}

// LB_ERR stands for no selection as well as for no window.
int TListBox::GetSelIndex() const {
  return HWindow ? static_cast<int>(SendMessage(HWindow, LB_GETCURSEL, 0, 0)) : LB_ERR;
}

int TListBox::SetSelIndex(int index) {
  if (!HWindow) return LB_ERR;
  return static_cast<int>(SendMessage(HWindow, LB_SETCURSEL, static_cast<WPARAM>(index), 0));
}

std::string TListBox::GetString(int index) const {
  if (!HWindow) return {};
  const auto length = SendMessage(HWindow, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
  // A negative length is the error answer for a bad index; the caller gets an empty string, just
  // as for an empty item.
  if (length < 0) return {};
  // One char more than the length leaves room for the ending zero: a 5-character item needs 6.
  std::vector<char> text(static_cast<std::size_t>(length) + 1, '\0');
  SendMessage(HWindow, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
  return std::string(text.data());
}
