// "NEWPASSWORD": a made saver's Change Password dialog, opened by "Set
// Password..." of its setup dialog. With a password set, only Old
// Password is open at first; typing it opens New and Retype. OK checks the
// old password, compares New with Retype as typed, and stores a hash of
// the new one as the shared "Password" of CONTROL.INI (empty for an empty
// password), which is also the password in force from then on
// (ThePasswordState). Each field takes at most PASSWORD_FIELD_LIMIT
// characters, the most a stored scrambled password may hold.
#pragma once

#include "platform/owl/TDialog.h"
#include "saverfile/Password.h"

class TEdit;
class TStatic;

class ChangePasswordDialog : public TDialog {
 public:
  explicit ChangePasswordDialog(TWindow* parent);
  void SetupWindow() override;
  void Ok(TMessage& msg) override;

  static constexpr int OLD_LABEL = 100;
  static constexpr int NEW_LABEL = 101;
  static constexpr int RETYPE_LABEL = 102;
  static constexpr int OLD_EDIT = 104;
  static constexpr int NEW_EDIT = 105;
  static constexpr int RETYPE_EDIT = 106;
  static constexpr int PASSWORD_FIELD_LIMIT = static_cast<int>(STORED_PASSWORD_LIMIT);

 private:
  void CmOldPassword(TMessage& msg);
  void EnableNewFields(bool enable);
  void Refuse(const char* text);

  TStatic* oldLabel_;
  TStatic* newLabel_;
  TStatic* retypeLabel_;
  TEdit* old_;
  TEdit* new_;
  TEdit* retype_;
};

// Runs the dialog with no parent; its result is not used.
int RunChangePasswordDialog();
