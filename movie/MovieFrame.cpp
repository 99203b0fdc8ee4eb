#include "movie/MovieFrame.h"

#include "platform/gdi/Draw.h"
#include "platform/user/WindowDC.h"
#include "show/ShowRecords.h"

MovieFrame::MovieFrame(TWindow* parent) : TWindow(parent, "") { Attr.Style = WS_CHILD; }

void MovieFrame::Paint(HDC dc, PAINTSTRUCT& paint) {
  if (!TheShowRun.ShowEnding && TheLoadedImage.BackgroundBrush != nullptr) {
    HDC own = GetDC(HWindow);
    RECT client;
    GetClientRect(HWindow, &client);
    FillRect(own, &client, TheLoadedImage.BackgroundBrush);
    ReleaseDC(HWindow, own);
  }
  TWindow::Paint(dc, paint);
}
