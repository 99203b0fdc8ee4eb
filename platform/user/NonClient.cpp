// The frame, border and caption round a window's client area.
#include "platform/user/internal/NonClient.h"

#include "platform/user/Window.h"

namespace user_internal {

NonClientInsets InsetsOfStyle(DWORD style) {
  NonClientInsets insets;
  const bool child = (style & WS_CHILD) != 0;
  if (!child && (style & DS_MODALFRAME_BIT)) {
    insets.Frame = DLGFRAME_WIDTH;
  } else if ((style & WS_DLGFRAME) && !(style & WS_BORDER)) {
    insets.Frame = DLGFRAME_WIDTH;
  } else if (style & WS_BORDER) {
    insets.Frame = BORDER_WIDTH;
  }
  // The caption's line under it is the client area's top border.
  if ((style & WS_CAPTION) == WS_CAPTION) insets.Caption = CAPTION_HEIGHT - BORDER_WIDTH;
  insets.Left = insets.Right = insets.Bottom = insets.Frame;
  insets.Top = insets.Frame + insets.Caption;
  return insets;
}

bool HasNonClient(DWORD style) {
  const NonClientInsets insets = InsetsOfStyle(style);
  return insets.Frame != 0 || insets.Caption != 0;
}

}  // namespace user_internal
