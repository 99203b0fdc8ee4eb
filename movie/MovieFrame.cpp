/*
 * Backs the movie with the session's brush, looked up at each paint and never deleted here.
 */
#include "movie/MovieFrame.h"

#include "platform/gdi/Draw.h"
#include "platform/user/WindowDC.h"
#include "show/ShowSession.h"

MovieFrame::MovieFrame(TWindow* parent, const ShowSession& session) : TWindow(parent, ""), session_(session) {
  Attr.Style = WS_CHILD;
}

void MovieFrame::Paint(HDC dc, PAINTSTRUCT& paint) {
  const HBRUSH background = session_.Image.BackgroundBrush;
  if (!session_.Run.ShowEnding && background != nullptr) {
    // Unlike a paint DC, this one is not clipped to the update region.
    HDC own = GetDC(HWindow);
    RECT client;
    GetClientRect(HWindow, &client);
    FillRect(own, &client, background);
    ReleaseDC(HWindow, own);
  }
  TWindow::Paint(dc, paint);
}
