/*
 * Runs one edit-field dialog in two roles chosen at construction: naming a new saver or typing a
 * password. The mode picks the template and is kept in prompt_, on which both the setup and OK
 * branch. Setup fills or limits the field; OK passes the text on through shared state, which the
 * code that ran the dialog reads after it closes.
 */
#include "maker/NameSaverDialog.h"

#include "maker/CenterOnScreen.h"
#include "maker/MakerState.h"
#include "platform/kernel/Profile.h"
#include "platform/user/Controls.h"
#include "platform/user/Cursor.h"
#include "platform/user/Dialog.h"
#include "platform/user/MessageBox.h"
#include "platform/user/WindowPlacement.h"
#include "saverfile/Password.h"
#include "saverfile/SaverDescription.h"
#include "saverfile/StartupValues.h"
#include "session/PasswordState.h"

#include <array>
#include <string>

namespace {
// Values come through the 144-byte buffer of the profile calls.
constexpr int VALUE_BUFFER = 144;
constexpr char CONTROL_INI[] = "CONTROL.INI";
}  // namespace

NameSaverDialog::NameSaverDialog(TWindow* parent, Mode mode)
    : TDialog(parent, mode == Mode::PasswordPrompt ? "PASSWORD" : "NameSaver"), prompt_(mode == Mode::PasswordPrompt) {}

void NameSaverDialog::SetupWindow() {
  TDialog::SetupWindow();
  CenterOnScreen(HWindow);
  const bool prompt = prompt_;
  // The window handle exists only from here on, so it cannot be noted in the constructor.
  if (prompt) ThePasswordState.PromptWindow = HWindow;
  SetWindowText(HWindow, TheStartupValues.OwnDescription.c_str());
  // The two flags make the zero position and size ignored, so the centring above stays and only
  // the stacking order changes.
  SetWindowPos(HWindow, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  SetCursor(LoadCursor(nullptr, IDC_ARROW));
  if (prompt) {
    // The password field takes what Change Password keeps of a password.
    SendDlgItemMessage(HWindow, DESCRIPTION_EDIT, EM_LIMITTEXT, STORED_PASSWORD_LIMIT, 0);
    // Leaving here keeps the stored description out of the password field, which shares its
    // control id.
    return;
  }
  std::array<char, VALUE_BUFFER> description{};
  GetPrivateProfileString(TheStartupValues.SaverSection.c_str(), "SaverDesc", "", description.data(), VALUE_BUFFER,
                          CONTROL_INI);
  SetDlgItemText(HWindow, DESCRIPTION_EDIT, description.data());
}

void NameSaverDialog::Ok(TMessage&) {
  std::array<char, VALUE_BUFFER> typed{};
  // At most 143 characters and the closing zero fit; longer text is cut.
  GetDlgItemText(HWindow, DESCRIPTION_EDIT, typed.data(), VALUE_BUFFER);
  if (prompt_) {
    ThePasswordState.TypedPassword = typed.data();
  } else {
    // The description names the new saver's settings section, which must
    // be found again: one that could not be is refused, and the dialog
    // stays for another.
    const std::string problem = DescriptionProblem(typed.data());
    if (!problem.empty()) {
      const std::string text = "The description \"" + std::string(typed.data()) + "\" cannot be used: " + problem +
                               ". Please type another description.";
      MessageBox(HWindow, text.c_str(), "Unable to create new saver", MB_OK | MB_ICONEXCLAMATION);
      return;
    }
    // Trimming comes after the check, so the message quotes the text as typed, while the INI key
    // and NewDescription get the same trimmed form.
    const std::string description = TrimmedDescription(typed.data());
    WritePrivateProfileString(TheStartupValues.SaverSection.c_str(), "SaverDesc", description.c_str(), CONTROL_INI);
    TheMakerState.NewDescription = description;
  }
  EndDlg(IDOK);
}
