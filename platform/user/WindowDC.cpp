/*
 * Hands out device contexts for windows, linking the gdi's display contexts to the window table
 * through a callback that gives a window's screen origin and visible rectangles.
 */
#include "platform/user/WindowDC.h"

#include "platform/gdi/DisplayDC.h"
#include "platform/user/Window.h"
#include "internal/WindowTable.h"

namespace user_internal {

void InstallDisplayGeometry() {
  SetDisplayGeometryProvider([](HWND window, bool clientArea, POINT* origin, std::vector<RECT>* visible) {
    RECT r;
    // Asked even for the client area, since its failure is what reports a window that is gone.
    if (!GetWindowRect(window, &r)) return false;
    if (clientArea) r = ClientScreenRect(window);
    if (origin) *origin = POINT{r.left, r.top};
    if (visible) *visible = VisibleScreenRects(window, clientArea);
    return true;
  });
}

}  // namespace user_internal

namespace {

// Must run before CreateDisplayDC, so both getters call it first.
void EnsureGeometry() {
  static bool installed = false;
  if (!installed) {
    user_internal::InstallDisplayGeometry();
    installed = true;
  }
}

}  // namespace

HDC GetDC(HWND window) {
  if (window != nullptr && !IsWindow(window)) return nullptr;
  EnsureGeometry();
  return CreateDisplayDC(window, true);
}

HDC GetWindowDC(HWND window) {
  if (window != nullptr && !IsWindow(window)) return nullptr;
  EnsureGeometry();
  return CreateDisplayDC(window, false);
}

int ReleaseDC(HWND, HDC dc) { return ReleaseDisplayDC(dc) ? 1 : 0; }
