/*
 * Builds the window listing by walking the window tree with messages and the window table.
 * DescribeWindows starts at the top-level windows, and Describe appends one line for a window,
 * then calls itself for the children, so one output string grows through the whole walk. TextOf
 * picks how a window's text is obtained from its class and style, and removes the characters that
 * would break the line format. The window lists run from bottom to top, which is why they are read
 * backwards.
 */
#include "platform/user/WindowList.h"

#include "platform/user/Controls.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/Window.h"
#include "internal/WindowTable.h"

#include <strings.h>

namespace {

bool IsClass(HWND window, const char* name) { return strcasecmp(GetWindowClassName(window).c_str(), name) == 0; }

// A list of A, B and C with B selected gives "A | [B] | C". With nothing selected, LB_GETCURSEL
// answers a negative number that matches no index.
std::string ListBoxText(HWND list) {
  const LRESULT count = SendMessage(list, LB_GETCOUNT, 0, 0);
  const LRESULT selected = SendMessage(list, LB_GETCURSEL, 0, 0);
  std::string text;
  for (LRESULT i = 0; i < count; ++i) {
    const LRESULT length = SendMessage(list, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
    // One character more than the length, for the terminating null; a negative error answer counts
    // as length 0.
    std::string line(static_cast<std::size_t>(length > 0 ? length : 0) + 1, '\0');
    const LRESULT got = SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(line.data()));
    line.resize(static_cast<std::size_t>(got > 0 ? got : 0));
    if (i > 0) text += " | ";
    text += i == selected ? "[" + line + "]" : line;
  }
  return text;
}

std::string TextOf(HWND window) {
  std::string text;
  if (IsClass(window, "LISTBOX")) {
    text = ListBoxText(window);
  } else if (IsClass(window, "EDIT") && (GetWindowStyle(window) & ES_PASSWORD)) {
    // Asks for the length alone, so the password itself is not fetched.
    text.assign(static_cast<std::size_t>(GetWindowTextLength(window)), '*');
  } else {
    text = GetWindowString(window);
  }
  for (char& c : text) {
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  }
  return text;
}

void Describe(HWND window, std::string& out) {
  RECT outer, client;
  GetWindowRect(window, &outer);
  GetClientRect(window, &client);
  const bool child = (GetWindowStyle(window) & WS_CHILD) != 0;
  const LRESULT checked = IsClass(window, "BUTTON") ? SendMessage(window, BM_GETCHECK, 0, 0) : 0;
  // Puts a tab before a value unless it starts a line, that is, unless out is empty or ends in a
  // line break.
  const auto field = [&out](const std::string& value) {
    if (!out.empty() && out.back() != '\n') out += '\t';
    out += value;
  };
  field(std::to_string(HandleNumber(window)));
  field(std::to_string(HandleNumber(GetParent(window))));
  field(GetWindowClassName(window));
  field(std::to_string(child ? GetDlgCtrlID(window) : 0));
  field(std::to_string(outer.left));
  field(std::to_string(outer.top));
  field(std::to_string(outer.right - outer.left));
  field(std::to_string(outer.bottom - outer.top));
  field(std::to_string(client.right));
  field(std::to_string(client.bottom));
  field(IsWindowVisible(window) ? "1" : "0");
  field(IsWindowEnabled(window) ? "1" : "0");
  field(GetFocus() == window ? "1" : "0");
  field(std::to_string(checked));
  out += '\t';
  out += TextOf(window);
  out += '\n';
  if (const user_internal::WindowRecord* record = user_internal::FindWindowRecord(window)) {
    // A copy, because the messages sent while describing children can change the list; IsWindow
    // then skips those destroyed meanwhile.
    const std::vector<HWND> children = record->Children;
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
      if (IsWindow(*it)) Describe(*it, out);
    }
  }
}

}  // namespace

std::string DescribeWindows() {
  std::string out;
  const std::vector<HWND> top = user_internal::TopLevelWindows();
  for (auto it = top.rbegin(); it != top.rend(); ++it) {
    if (IsWindow(*it)) Describe(*it, out);
  }
  return out;
}
