// Reaching a dialog's controls by id: their text, numbers and check marks.
#include "platform/user/Dialog.h"

#include "platform/user/Controls.h"
#include "platform/user/MessageQueue.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Looks a control up by id on every call, then reads or sets its window text or sends it a
// message, keeping nothing between calls. An id with no control gives FALSE, 0 or an empty string.
// Numbers travel as decimal text: SetDlgItemInt writes through SetDlgItemText, and GetDlgItemInt
// parses what GetDlgItemString returns.
BOOL SetDlgItemText(HWND dialog, int id, const char* text) {
  HWND control = GetDlgItem(dialog, id);
  return control ? SetWindowText(control, text) : FALSE;
}

UINT GetDlgItemText(HWND dialog, int id, char* buffer, int size) {
  HWND control = GetDlgItem(dialog, id);
  if (control == nullptr) {
    // The caller's buffer still ends up a valid empty string when there is no control.
    if (buffer && size > 0) buffer[0] = 0;
    return 0;
  }
  return static_cast<UINT>(GetWindowText(control, buffer, size));
}

std::string GetDlgItemString(HWND dialog, int id) {
  HWND control = GetDlgItem(dialog, id);
  return control ? GetWindowString(control) : std::string();
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
  char text[16];
  if (isSigned) {
    // The same bits read as signed: 4294967295 is written as "-1".
    std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
  } else {
    std::snprintf(text, sizeof text, "%u", value);
  }
  return SetDlgItemText(dialog, id, text);
}

// The number the control's text holds, leading and trailing blanks
// allowed; *translated is FALSE for no number or one out of range.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
  // Cleared first so that every early return reports failure; the 0 returned alone could also be
  // the number 0.
  if (translated) *translated = FALSE;
  const std::string text = GetDlgItemString(dialog, id);
  const char* start = text.c_str();
  while (*start == ' ') ++start;
  // Unsigned reading refuses any minus sign, even "-0".
  if (*start == 0 || (!isSigned && *start == '-')) return 0;
  // strtoll leaves errno alone on success, so an old ERANGE would reject a good number.
  errno = 0;
  char* end = nullptr;
  const long long value = std::strtoll(start, &end, 10);
  if (end == start || errno == ERANGE) return 0;
  while (*end == ' ') ++end;
  // Text left after the blanks, as in "12x", rejects the whole entry.
  if (*end != 0) return 0;
  if (isSigned ? (value < INT_MIN || value > INT_MAX) : (value < 0 || value > static_cast<long long>(UINT_MAX))) {
    return 0;
  }
  if (translated) *translated = TRUE;
  // A signed -1 comes back as 4294967295; the caller casts it to int.
  return static_cast<UINT>(value);
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
  HWND control = GetDlgItem(dialog, id);
  if (control == nullptr) return FALSE;
  SendMessage(control, BM_SETCHECK, check, 0);
  // TRUE says only that the control exists; its answer is dropped.
  return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
  HWND control = GetDlgItem(dialog, id);
  return control ? static_cast<UINT>(SendMessage(control, BM_GETCHECK, 0, 0)) : 0;
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND control = GetDlgItem(dialog, id);
  return control ? SendMessage(control, message, wParam, lParam) : 0;
}
