/*
 * Registers the five standard control classes from one table, each with its own window procedure
 * and the arrow cursor; STATIC alone goes without CS_DBLCLKS, so its windows get no double-click
 * messages.
 */
#include "platform/user/controls/ControlClasses.h"

#include "platform/user/Cursor.h"

void RegisterControlClasses() {
  struct Entry {
    const char* Name;
    WNDPROC Proc;
    UINT Style;
  };
  const Entry entries[] = {
      {"BUTTON", controls::ButtonProc, CS_DBLCLKS},
      {"STATIC", controls::StaticProc, 0},
      {"EDIT", controls::EditProc, CS_DBLCLKS},
      {"LISTBOX", controls::ListBoxProc, CS_DBLCLKS},
      {"COMBOBOX", controls::ComboBoxProc, CS_DBLCLKS},
  };
  for (const Entry& entry : entries) {
    WNDCLASS wc;
    wc.style = entry.Style;
    wc.lpfnWndProc = entry.Proc;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = entry.Name;
    RegisterClass(wc);
  }
}
