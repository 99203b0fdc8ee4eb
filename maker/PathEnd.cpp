/*
 * Shortens a path by measuring ever shorter endings in the drawing font and taking the first that
 * fits, so the longest one wins.
 */
#include "maker/PathEnd.h"

#include "platform/gdi/Gdi.h"
#include "platform/kernel/Utf8.h"
#include "platform/user/WindowDC.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/Window.h"

namespace {

constexpr char ELLIPSIS[] = "\xE2\x80\xA6";

int TextWidth(HDC dc, const std::string& text) {
  SIZE size{};
  GetTextExtentPoint(dc, text.c_str(), static_cast<int>(text.size()), &size);
  return size.cx;
}

}  // namespace

std::string PathEndThatFits(HDC dc, const std::string& path, int width) {
  // The search starts at 1 to skip a leading slash: "/a/b/c.jpg" is tried as "…/b/c.jpg", then
  // "…/c.jpg".
  if (TextWidth(dc, path) <= width) return path;
  // Whole folders first, from the front.
  for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
    const std::string shown = ELLIPSIS + path.substr(slash);
    if (TextWidth(dc, shown) <= width) return shown;
  }
  const std::size_t nameStart = path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1;
  // The first cut already drops one character of the name, as "….jpg" for "c.jpg".
  for (std::size_t at = utf8::Next(path, nameStart); at < path.size(); at = utf8::Next(path, at)) {
    const std::string shown = ELLIPSIS + path.substr(at);
    if (TextWidth(dc, shown) <= width) return shown;
  }
  // Returned even when width is too small for the ellipsis itself.
  return ELLIPSIS;
}

std::string PathEndThatFits(HWND control, const std::string& path, int width) {
  HDC dc = GetDC(control);
  HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessage(control, WM_GETFONT, 0, 0));
  // WM_GETFONT gives null for a control that uses the System font.
  if (GetObjectType(font) != OBJ_FONT) font = GetStockObject(SYSTEM_FONT);
  HGDIOBJ old = SelectObject(dc, font);
  std::string shown = PathEndThatFits(dc, path, width);
  SelectObject(dc, old);
  ReleaseDC(control, dc);
  return shown;
}
