// What the file and colour dialogs share: their templates registered on
// first use, the hook call, and a modal run over the owner.
#pragma once

#include "platform/commdlg/CommDlg.h"
#include "platform/user/Dialog.h"

namespace commdlg {

// Registers the library's templates that the program has not registered
// itself (a reset of the templates, as tests do, brings them back).
void EnsureTemplates();
void RegisterFileDialogTemplates();
void RegisterColorDialogTemplate();

// Centres dialog on the screen.
void CentreOnScreen(HWND dialog);

// Says what went wrong in a message box over dialog, which stays open.
void Complain(HWND dialog, const std::string& text);

}  // namespace commdlg
