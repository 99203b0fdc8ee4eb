#include "maker/ChangePasswordDialog.h"

#include "maker/SettingsFailure.h"
#include "platform/kernel/Profile.h"
#include "platform/owl/TEdit.h"
#include "platform/owl/TStatic.h"
#include "platform/user/Dialog.h"
#include "platform/user/MessageBox.h"
#include "saverfile/Password.h"
#include "saverfile/SettingsWrite.h"
#include "session/PasswordState.h"

#include <array>
#include <string>

namespace {

// Fields are read through the 144-byte buffer of a profile value.
constexpr int FIELD_BUFFER = 144;
constexpr char CAPTION[] = "Change Password";

std::string FieldText(HWND dialog, int id) {
  std::array<char, FIELD_BUFFER> text{};
  GetDlgItemText(dialog, id, text.data(), FIELD_BUFFER);
  return text.data();
}

}  // namespace

ChangePasswordDialog::ChangePasswordDialog(TWindow* parent)
    : TDialog(parent, "NEWPASSWORD"),
      oldLabel_(new TStatic(this, OLD_LABEL)),
      newLabel_(new TStatic(this, NEW_LABEL)),
      retypeLabel_(new TStatic(this, RETYPE_LABEL)),
      old_(new TEdit(this, OLD_EDIT)),
      new_(new TEdit(this, NEW_EDIT)),
      retype_(new TEdit(this, RETYPE_EDIT)) {
  OnCommand(OLD_EDIT, &ChangePasswordDialog::CmOldPassword);
}

void ChangePasswordDialog::SetupWindow() {
  TDialog::SetupWindow();
  for (TEdit* field : {old_, new_, retype_}) field->LimitText(PASSWORD_FIELD_LIMIT);
  const bool set = ThePasswordState.PasswordSet;
  oldLabel_->Enable(set);
  old_->Enable(set);
  EnableNewFields(!set);
}

void ChangePasswordDialog::EnableNewFields(bool enable) {
  newLabel_->Enable(enable);
  retypeLabel_->Enable(enable);
  new_->Enable(enable);
  retype_->Enable(enable);
}

// Any word from Old Password (a change of its text, the focus coming or
// going) opens New and Retype once it holds something; nothing closes
// them again.
void ChangePasswordDialog::CmOldPassword(TMessage& msg) {
  DefWndProc(msg);
  if (!FieldText(HWindow, OLD_EDIT).empty()) EnableNewFields(true);
}

void ChangePasswordDialog::Refuse(const char* text) { MessageBox(HWindow, text, CAPTION, MB_ICONHAND | MB_OK); }

void ChangePasswordDialog::Ok(TMessage& msg) {
  PasswordState& password = ThePasswordState;
  const std::string oldText = FieldText(HWindow, OLD_EDIT);
  const std::string newText = FieldText(HWindow, NEW_EDIT);
  const std::string retypeText = FieldText(HWindow, RETYPE_EDIT);
  if (password.PasswordSet && !PasswordMatches(password.StoredPassword, oldText)) {
    Refuse("The value for Old Password is not correct.\r\rCheck your screen-saver password, and then try again");
    return;
  }
  if (newText != retypeText) {
    Refuse("The values for New Password and Retype New Password do not match.\r\rTry again.");
    // The old password was right, or none was set: a second OK does not
    // ask for it again.
    password.PasswordSet = false;
    return;
  }
  // What is stored is a hash of the scramble, never the scramble itself.
  const std::string stored = StoredPasswordValue(newText);
  if (!newText.empty() && stored.empty()) {
    Refuse("The new password could not be stored.\r\rThe old password stays in force.");
    return;
  }
  const SettingsWriteResult written = WriteSettings("Screensaver", {{"Password", stored.c_str()}});
  WritePrivateProfileString(nullptr, nullptr, nullptr, "CONTROL.INI");
  if (!written.Ok()) {
    // Nothing changes: the dialog stays with what was typed.
    ReportSettingsFailure(HWindow, written, "The new password",
                          "The old password stays in force. Press OK to try again, or Cancel.");
    return;
  }
  // Even a hash is for its owner's eyes only: it can be guessed at offline.
  KeepProfilePrivate("CONTROL.INI");
  password.PasswordSet = !newText.empty();
  password.SaverPassword = stored;
  password.StoredPassword = stored;
  TDialog::Ok(msg);
}

int RunChangePasswordDialog() {
  ChangePasswordDialog dialog(nullptr);
  return dialog.Execute();
}
