#include "platform/user/controls/ControlClasses.h"

namespace controls {

LRESULT StaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(window, message, wParam, lParam);
}

}  // namespace controls
