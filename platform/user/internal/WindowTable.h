// The user layer's own bookkeeping of classes and windows. Handles are
// slot numbers with a generation, so a handle of a destroyed window never
// names a newer one.
#pragma once

#include "platform/user/Window.h"

#include <cstdint>
#include <string>
#include <vector>

namespace user_internal {

struct WindowClassRecord {
  WNDCLASS Class;
  std::string Name;  // Class.lpszClassName points here
};

struct WindowRecord {
  HWND Handle = nullptr;
  const WindowClassRecord* Class = nullptr;
  WNDPROC Proc = nullptr;
  std::string Title;
  DWORD Style = 0;
  RECT Rect;  // relative to the parent's client area, or the screen
  HWND Parent = nullptr;  // of a WS_CHILD window
  HWND Owner = nullptr;   // of a top-level window made with a parent
  bool Topmost = false;   // stays above every window that is not topmost
  std::vector<HWND> Children;  // bottom of the z-order first
  int Id = 0;
  bool Destroying = false;
};

// The live record of a handle, or null (a stale or foreign handle).
WindowRecord* FindWindowRecord(HWND window);
const WindowClassRecord* FindClass(const std::string& name);
// Top-level windows, bottom of the z-order first.
const std::vector<HWND>& TopLevelWindows();
// The window that becomes active when the active window (leaving) goes:
// its owner when shown and enabled, else the highest such top-level
// window other than leaving.
HWND NextToActivate(HWND owner, HWND leaving = nullptr);
// Forgets every window and class (tests).
void ResetWindows();

// Moves window to the top of its band of the z-order (topmost windows
// above the others; children among their siblings).
void RaiseWindow(HWND window);
void SetTopmost(HWND window, bool topmost);
// Moves window to the bottom of its siblings.
void LowerWindow(HWND window);
// Takes window out of the top-level list (it still exists).
void DetachFromTopLevel(HWND window);
// The desktop window, made on first use at the screen's size (not in the
// top-level list: it lies under all of them).
HWND DesktopWindow();
void ForgetDesktop();
// A group box: it frames the controls that lie in it without hiding them,
// so it neither covers the siblings under it nor takes their clicks.
bool IsSeeThrough(HWND window);
// The client area of window on the screen (its rectangle less the frame,
// border and caption).
RECT ClientScreenRect(HWND window);
// The screen rectangles window may draw into: its area (or its client
// area) within its ancestors' client areas, minus what windows above it
// cover; nothing while it or an ancestor is hidden.
std::vector<RECT> VisibleScreenRects(HWND window, bool clientArea = false);
// Notes what every window shows before a change of placement, z-order or
// visibility, and when it goes asks each window to repaint (with erasing)
// what it shows now and did not show before. The screen's pixels stay
// where they are when a window moves, so a window that has moved on the
// screen (or whose parent has) repaints all it shows.
class ExposureTracker {
 public:
  ExposureTracker();
  ~ExposureTracker();
  ExposureTracker(const ExposureTracker&) = delete;
  ExposureTracker& operator=(const ExposureTracker&) = delete;

 private:
  struct Shown {
    HWND Window;
    POINT Origin;  // of its client area, on the screen
    std::vector<RECT> Visible;
  };
  std::vector<Shown> before_;
};

}  // namespace user_internal
