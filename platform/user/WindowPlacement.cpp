#include "platform/user/WindowPlacement.h"

#include "platform/backend/Framebuffer.h"
#include "platform/user/Controls.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/Paint.h"
#include "platform/user/Region.h"
#include "platform/user/SystemColors.h"
#include "platform/user/Window.h"
#include "internal/PaintQueue.h"
#include "internal/WindowTable.h"

#include "platform/gdi/Draw.h"

#include <algorithm>

using namespace user_internal;

namespace {

HWND& Desktop() {
  static HWND desktop = nullptr;
  return desktop;
}

LRESULT DesktopProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(window, message, wParam, lParam);
}

// Cuts what each sibling in [first, last) covers out of area, but for
// see-through windows.
void CutSiblings(std::vector<HWND>::const_iterator first, std::vector<HWND>::const_iterator last,
                 std::vector<RECT>& area) {
  for (auto it = first; it != last; ++it) {
    RECT r;
    if (IsWindowVisible(*it) && !IsSeeThrough(*it) && GetWindowRect(*it, &r)) SubtractRect(area, r);
  }
}

// The windows above window, each with its screen rectangle: later
// siblings of it and of each of its ancestors, and the top-level windows
// above its top-level ancestor.
void CutWindowsAbove(HWND window, std::vector<RECT>& area) {
  for (HWND w = window; WindowRecord* record = FindWindowRecord(w);) {
    const std::vector<HWND>* siblings = nullptr;
    if (record->Parent) {
      siblings = &FindWindowRecord(record->Parent)->Children;
    } else if (w != Desktop()) {
      siblings = &TopLevelWindows();
    } else {
      for (HWND top : TopLevelWindows()) {
        RECT r;
        if (IsWindowVisible(top) && GetWindowRect(top, &r)) SubtractRect(area, r);
      }
      return;
    }
    auto it = std::find(siblings->begin(), siblings->end(), w);
    if (it != siblings->end()) {
      CutSiblings(it + 1, siblings->end(), area);
      // A see-through window draws only where no sibling lies, below it too.
      if (w == window && IsSeeThrough(w)) CutSiblings(siblings->begin(), it, area);
    }
    if (record->Parent == nullptr) return;
    w = record->Parent;
  }
}

}  // namespace

namespace user_internal {

bool IsSeeThrough(HWND window) {
  const DWORD style = GetWindowStyle(window);
  return (style & WS_CHILD) && (style & BS_TYPEMASK) == BS_GROUPBOX && GetWindowClassName(window) == "BUTTON";
}

HWND DesktopWindow() {
  HWND& desktop = Desktop();
  if (IsWindow(desktop)) return desktop;
  WNDCLASS wc;
  wc.lpfnWndProc = DesktopProc;
  wc.hbrBackground = GetSysColorBrush(COLOR_BACKGROUND);
  wc.lpszClassName = "GlimmerDesktop";
  RegisterClass(wc);
  const Framebuffer& screen = ScreenFramebuffer();
  desktop = CreateWindow("GlimmerDesktop", "", WS_POPUP, 0, 0, screen.Width(), screen.Height(), nullptr, 0,
                         nullptr, nullptr);
  // It lies under every window rather than among them, and is always shown.
  DetachFromTopLevel(desktop);
  FindWindowRecord(desktop)->Style |= WS_VISIBLE;
  // The desktop shows its colour from the start.
  InvalidateRect(desktop, nullptr, TRUE);
  return desktop;
}

void ForgetDesktop() { Desktop() = nullptr; }

std::vector<RECT> VisibleScreenRects(HWND window, bool clientArea) {
  if (!IsWindowVisible(window)) return {};
  RECT area;
  if (clientArea) {
    area = ClientScreenRect(window);
  } else {
    GetWindowRect(window, &area);
  }
  for (HWND p = GetParent(window); p != nullptr && (GetWindowStyle(window) & WS_CHILD); p = GetParent(p)) {
    area = IntersectRects(area, ClientScreenRect(p));
    if (!(GetWindowStyle(p) & WS_CHILD)) break;
  }
  std::vector<RECT> visible;
  if (!IsEmptyRect(area)) visible.push_back(area);
  CutWindowsAbove(window, visible);
  return visible;
}

ExposureTracker::ExposureTracker() {
  std::vector<HWND> windows = {DesktopWindow()};
  for (std::size_t i = 0; i < windows.size(); ++i) {
    if (WindowRecord* record = FindWindowRecord(windows[i])) {
      windows.insert(windows.end(), record->Children.begin(), record->Children.end());
    }
    if (i == 0) windows.insert(windows.end(), TopLevelWindows().begin(), TopLevelWindows().end());
  }
  for (HWND w : windows) {
    const RECT client = ClientScreenRect(w);
    before_.push_back(Shown{w, POINT{client.left, client.top}, VisibleScreenRects(w)});
  }
}

ExposureTracker::~ExposureTracker() {
  // Windows made visible for the first time by the change are among these
  // too: a window is noted before the change even while it is hidden.
  for (const Shown& shown : before_) {
    const HWND w = shown.Window;
    if (!IsWindow(w)) continue;
    std::vector<RECT> gained = VisibleScreenRects(w);
    const RECT client = ClientScreenRect(w);
    const bool moved = client.left != shown.Origin.x || client.top != shown.Origin.y;
    if (!moved) {
      for (const RECT& old : shown.Visible) SubtractRect(gained, old);
    }
    for (RECT r : gained) {
      // What shows of the frame and caption is drawn again as a whole.
      if (IntersectRects(r, client) != r) InvalidateNonClient(w);
      r.left -= client.left;
      r.right -= client.left;
      r.top -= client.top;
      r.bottom -= client.top;
      InvalidateRect(w, &r, TRUE);
    }
  }
}

}  // namespace user_internal

namespace {

HWND TopLevelWindowOf(HWND window) {
  while (GetWindowStyle(window) & WS_CHILD) window = GetParent(window);
  return window;
}

}  // namespace

BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
  WindowRecord* record = FindWindowRecord(window);
  if (record == nullptr) return FALSE;
  if (!(flags & SWP_NOZORDER)) {
    ExposureTracker exposure;
    if (insertAfter == HWND_TOPMOST) {
      SetTopmost(window, true);
      RaiseWindow(window);
    } else if (insertAfter == HWND_NOTOPMOST) {
      SetTopmost(window, false);
      RaiseWindow(window);
    } else if (insertAfter == HWND_TOP) {
      RaiseWindow(window);
    } else if (insertAfter == HWND_BOTTOM) {
      LowerWindow(window);
    }
  }
  record = FindWindowRecord(window);
  if (record == nullptr) return FALSE;
  if (!(flags & SWP_NOMOVE) || !(flags & SWP_NOSIZE)) {
    const RECT r = record->Rect;
    const int newX = (flags & SWP_NOMOVE) ? r.left : x;
    const int newY = (flags & SWP_NOMOVE) ? r.top : y;
    const int newW = (flags & SWP_NOSIZE) ? r.right - r.left : width;
    const int newH = (flags & SWP_NOSIZE) ? r.bottom - r.top : height;
    MoveWindow(window, newX, newY, newW, newH, !(flags & SWP_NOREDRAW));
  }
  if (flags & SWP_SHOWWINDOW) ShowWindow(window, SW_SHOWNA);
  if (flags & SWP_HIDEWINDOW) ShowWindow(window, SW_HIDE);
  // Without SWP_NOACTIVATE a shown top-level window becomes the active
  // one, which brings it to the top of its band, wherever insertAfter put
  // it: a window is never activated without coming to the top.
  const bool activate = !(flags & (SWP_NOACTIVATE | SWP_HIDEWINDOW)) && !(GetWindowStyle(window) & WS_CHILD);
  if (activate && IsWindowVisible(window)) SetActiveWindow(window);
  return TRUE;
}

BOOL BringWindowToTop(HWND window) {
  if (!IsWindow(window)) return FALSE;
  {
    ExposureTracker exposure;
    RaiseWindow(window);
  }
  // The window, or a child's top-level window, is also the active one.
  const HWND top = TopLevelWindowOf(window);
  if (IsWindowVisible(top)) SetActiveWindow(top);
  return TRUE;
}

HWND GetDesktopWindow() { return DesktopWindow(); }
