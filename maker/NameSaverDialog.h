// "NameSaver": asks for the description of a new saver. It is captioned
// with the running program's own description, stays on top, offers the
// description last entered ("SaverDesc" of the saver's CONTROL.INI
// section) and on OK stores the typed text, without blanks at its ends,
// there and in NewDescription. A description that could not name the new
// saver's settings section (a ']' or a control character in it) is
// refused with a message, and the dialog stays.
//
// Made as PasswordPrompt, the same type is the password prompt of a
// protected saver ("PASSWORD"): it notes its window in
// ThePasswordState.PromptWindow, leaves CONTROL.INI alone, its field takes
// the 40 characters a password holds, and OK puts the typed text into
// TypedPassword.
#pragma once

#include "platform/owl/TDialog.h"

class NameSaverDialog : public TDialog {
 public:
  enum class Mode { Description, PasswordPrompt };
  explicit NameSaverDialog(TWindow* parent, Mode mode = Mode::Description);
  void SetupWindow() override;
  void Ok(TMessage& msg) override;

  static constexpr int DESCRIPTION_EDIT = 101;

 private:
  bool prompt_;
};
