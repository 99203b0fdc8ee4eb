#include "platform/user/Paint.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/WindowDC.h"
#include "platform/user/Window.h"
#include "internal/NonClient.h"
#include "internal/PaintQueue.h"
#include "internal/WindowTable.h"

#include <algorithm>
#include <map>
#include <set>

namespace {

struct Invalid {
  RECT Area;
  bool Erase = false;
};

std::map<HWND, Invalid>& Areas() {
  static std::map<HWND, Invalid> areas;
  return areas;
}

RECT Union(const RECT& a, const RECT& b) {
  if (a.right <= a.left || a.bottom <= a.top) return b;
  if (b.right <= b.left || b.bottom <= b.top) return a;
  return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
              std::max(a.bottom, b.bottom)};
}

BOOL Intersects(const RECT& a, const RECT& b) {
  return std::max(a.left, b.left) < std::min(a.right, b.right) && std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

// A window's painting covers its children (its DC does not leave them
// out), so what is invalidated of a window is invalidated of the children
// that lie in it too, their frames included, as for a window without
// WS_CLIPCHILDREN on Windows. area is in window's client coordinates.
void InvalidateChildren(HWND window, const RECT& area, BOOL erase) {
  const user_internal::WindowRecord* record = user_internal::FindWindowRecord(window);
  if (record == nullptr || record->Children.empty()) return;
  const RECT client = user_internal::ClientScreenRect(window);
  const RECT screenArea{area.left + client.left, area.top + client.top, area.right + client.left,
                        area.bottom + client.top};
  const std::vector<HWND> children = record->Children;
  for (HWND child : children) {
    RECT outer;
    if (!GetWindowRect(child, &outer) || !Intersects(outer, screenArea)) continue;
    const RECT childClient = user_internal::ClientScreenRect(child);
    if (childClient != outer) user_internal::InvalidateNonClient(child);
    const RECT childArea{screenArea.left - childClient.left, screenArea.top - childClient.top,
                         screenArea.right - childClient.left, screenArea.bottom - childClient.top};
    InvalidateRect(child, &childArea, erase);
  }
}

}  // namespace

BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase) {
  RECT client;
  if (!GetClientRect(window, &client)) return FALSE;
  RECT area = rect ? *rect : client;
  area.left = std::max(area.left, client.left);
  area.top = std::max(area.top, client.top);
  area.right = std::min(area.right, client.right);
  area.bottom = std::min(area.bottom, client.bottom);
  if (area.right <= area.left || area.bottom <= area.top) return TRUE;
  Invalid& invalid = Areas()[window];
  invalid.Area = Union(invalid.Area, area);
  invalid.Erase = invalid.Erase || erase;
  // The window paints the one rectangle round all that is invalid of it,
  // so the children in all of that rectangle paint again after it.
  const Invalid whole = invalid;
  InvalidateChildren(window, whole.Area, whole.Erase);
  return TRUE;
}

BOOL ValidateRect(HWND window, const RECT*) {
  if (!IsWindow(window)) return FALSE;
  Areas().erase(window);
  return TRUE;
}

BOOL GetUpdateRect(HWND window, RECT* rect, BOOL) {
  auto it = Areas().find(window);
  if (it == Areas().end()) {
    if (rect) *rect = RECT{};
    return FALSE;
  }
  if (rect) *rect = it->second.Area;
  return TRUE;
}

void UpdateWindow(HWND window) {
  if (!IsWindowVisible(window)) return;
  if (user_internal::NonClientInvalid(window)) {
    user_internal::ValidateNonClient(window);
    SendMessage(window, WM_NCPAINT, 0, 0);
  }
  if (Areas().count(window) && IsWindowVisible(window)) SendMessage(window, WM_PAINT, 0, 0);
}

HDC BeginPaint(HWND window, PAINTSTRUCT* paint) {
  PAINTSTRUCT result;
  bool erase = false;
  auto it = Areas().find(window);
  if (it != Areas().end()) {
    result.rcPaint = it->second.Area;
    erase = it->second.Erase;
    Areas().erase(it);
  }
  result.hdc = GetDC(window);
  if (result.hdc) {
    // Painting reaches only what is invalid.
    IntersectClipRect(result.hdc, result.rcPaint.left, result.rcPaint.top, result.rcPaint.right,
                      result.rcPaint.bottom);
    if (erase) erase = SendMessage(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(result.hdc), 0) == 0;
  }
  result.fErase = erase ? TRUE : FALSE;
  if (paint) *paint = result;
  return result.hdc;
}

BOOL EndPaint(HWND window, const PAINTSTRUCT* paint) {
  if (paint && paint->hdc) ReleaseDC(window, paint->hdc);
  return TRUE;
}

namespace user_internal {

namespace {

// The first window in painting order with an invalid area: the desktop,
// then the top-level windows from the bottom up, each before its children,
// so that what a child draws is never painted over by its parent.
std::set<HWND>& NonClientAreas() {
  static std::set<HWND> areas;
  return areas;
}

HWND FirstToPaint(HWND window, HWND filter) {
  if ((Areas().count(window) || NonClientAreas().count(window)) && IsWindowVisible(window) &&
      (filter == nullptr || filter == window)) {
    return window;
  }
  if (const WindowRecord* record = FindWindowRecord(window)) {
    for (HWND child : record->Children) {
      if (HWND found = FirstToPaint(child, filter)) return found;
    }
  }
  return nullptr;
}

}  // namespace

bool TakePaintMessage(MSG* msg, HWND filter) {
  if (Areas().empty() && NonClientAreas().empty()) return false;
  HWND found = FirstToPaint(DesktopWindow(), filter);
  for (auto it = TopLevelWindows().begin(); found == nullptr && it != TopLevelWindows().end(); ++it) {
    found = FirstToPaint(*it, filter);
  }
  if (found == nullptr) return false;
  msg->hwnd = found;
  // The frame first, then what lies inside it.
  msg->message = NonClientAreas().count(found) ? WM_NCPAINT : WM_PAINT;
  msg->wParam = 0;
  msg->lParam = 0;
  return true;
}

void ForgetPaint(HWND window) {
  Areas().erase(window);
  NonClientAreas().erase(window);
}

void InvalidateNonClient(HWND window) {
  if (IsWindow(window) && HasNonClient(GetWindowStyle(window))) NonClientAreas().insert(window);
}

bool NonClientInvalid(HWND window) { return NonClientAreas().count(window) != 0; }

void ValidateNonClient(HWND window) { NonClientAreas().erase(window); }

void ResetPaint() {
  Areas().clear();
  NonClientAreas().clear();
}

}  // namespace user_internal
