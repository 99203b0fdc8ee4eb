/*
 * Ties an object to a dialog's control: the constructor stores the id and registers with the
 * parent, Bind later finds the window by that id, and until then the other calls do nothing or
 * answer empty or false.
 */
#include "platform/owl/TControl.h"

#include "platform/user/Dialog.h"
#include "platform/user/MessageQueue.h"

TControl::TControl(TWindow* parent, int resourceId) : TWindow(parent, nullptr) {
  Attr.Id = resourceId;
  if (parent) parent->AdoptControl(this);
}

TControl::~TControl() {
  // The dialog destroys the control's window with its own.
  HWindow = nullptr;
}

bool TControl::Create() { return HWindow != nullptr; }

bool TControl::Bind(HWND dialog) {
  HWindow = GetDlgItem(dialog, Attr.Id);
  return HWindow != nullptr;
}

void TControl::SetText(const std::string& text) {
  if (HWindow) SendMessage(HWindow, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

std::string TControl::GetText() const {
  if (!HWindow) return {};
  // Reads through the control's parent by id, so Attr.Id must still be the id used in Bind.
  return GetDlgItemString(GetParent(HWindow), Attr.Id);
}

void TControl::Enable(bool enable) {
  if (HWindow) EnableWindow(HWindow, enable ? TRUE : FALSE);
}

bool TControl::IsEnabled() const { return HWindow && IsWindowEnabled(HWindow); }
