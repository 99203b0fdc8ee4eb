#include "platform/user/MessageBox.h"

#include <cstdio>

int MessageBox(HWND, const char* text, const char* caption, UINT) {
  std::fprintf(stderr, "[message box] %s: %s\n", caption ? caption : "", text ? text : "");
  return IDOK;
}
