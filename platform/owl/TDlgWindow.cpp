/*
 * Makes a modeless dialog from a template, registering the object's window class first because the
 * template may name it.
 */
#include "platform/owl/TDlgWindow.h"

#include "platform/user/Cursor.h"
#include "platform/user/Dialog.h"

#include <cstdio>

TDlgWindow::TDlgWindow(TWindow* parent, const char* resourceName) : TDialog(parent, resourceName) {}

bool TDlgWindow::Create() {
  IsModal = false;
  const DialogTemplate* dialog = FindDialogTemplate(ResourceName.c_str());
  if (dialog == nullptr) {
    std::fprintf(stderr, "owl: no dialog template \"%s\"\n", ResourceName.c_str());
    return false;
  }
  const char* className = GetClassName();
  WNDCLASS existing;
  // Registers only when the class is not known yet, so a second object with the same class name
  // reuses the first registration.
  if (!GetClassInfo(nullptr, className, &existing)) {
    WNDCLASS windowClass;
    GetWindowClass(windowClass);
    windowClass.lpszClassName = className;
    if (!RegisterClass(windowClass)) return false;
  }
  // With its own class the object gets every message through the class's
  // procedure (attached on WM_CREATE); without, through DialogProc.
  const bool ownClass = !dialog->ClassName.empty();
  HWND owner = Parent ? Parent->HWindow : nullptr;
  // The object travels as the init parameter, from which DialogProc attaches it on WM_INITDIALOG.
  HWND made = CreateDialogParam(nullptr, ResourceName.c_str(), owner, ownClass ? nullptr : &TDialog::DialogProc,
                                reinterpret_cast<LPARAM>(this));
  return made != nullptr;
}

const char* TDlgWindow::GetClassName() { return "OWLDialogWindow"; }

void TDlgWindow::GetWindowClass(WNDCLASS& windowClass) {
  TWindow::GetWindowClass(windowClass);
  // DefDlgProc keeps its per-dialog state in these extra window bytes, so an override that needs
  // its own must add them after DLGWINDOWEXTRA.
  windowClass.cbWndExtra = DLGWINDOWEXTRA;
  windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
}
