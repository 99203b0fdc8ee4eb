#include "maker/CenterOnScreen.h"

#include "platform/user/Dialog.h"
#include "platform/user/Scale.h"

#include <cmath>
#include <cstdlib>

RECT CenteredPlacement(int clientWidth, int clientHeight, int screenWidth, int screenHeight,
                       bool withCaption) {
  const int w = std::abs(clientWidth);
  const int h = std::abs(clientHeight);
  const int width = w + 2 * GetSystemMetrics(SM_CXDLGFRAME);
  const int height =
      h + 2 * GetSystemMetrics(SM_CYDLGFRAME) + (withCaption ? GetSystemMetrics(SM_CYCAPTION) : 0);
  const int x = screenWidth / 2 - w / 2;
  // The height's share is rounded at scale 1, so that a dialog at a larger
  // scale lies where the one at scale 1 does, times the scale.
  const int scale = UiScale();
  const int y = scale * static_cast<int>(std::lround(screenHeight / scale / 2.3)) - h / 2;
  return RECT{x, y, x + width, y + height};
}

namespace {

void Place(HWND window, bool withCaption) {
  RECT client;
  GetClientRect(window, &client);
  const RECT r = CenteredPlacement(client.right - client.left, client.bottom - client.top,
                                   GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), withCaption);
  MoveWindow(window, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
}

}  // namespace

void CenterOnScreen(HWND window) { Place(window, true); }

void CenterOnScreenWithoutCaption(HWND window) { Place(window, false); }
