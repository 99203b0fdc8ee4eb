// Non-client parts of a window: the modal frame, the thin border and the
// caption with its system-menu box, in the Windows 3.1 look. A window
// whose style asks for none of them has its client area over its whole
// rectangle, as every window had before frames existed.
#pragma once

#include "platform/kernel/WinTypes.h"
#include "platform/user/Scale.h"

namespace user_internal {

constexpr int CAPTION_HEIGHT = 20;    // SM_CYCAPTION: the caption with the line under it
constexpr int BORDER_WIDTH = 1;       // SM_CXBORDER, SM_CYBORDER
constexpr int DLGFRAME_WIDTH = 4;     // SM_CXDLGFRAME, SM_CYDLGFRAME
constexpr int SYSMENU_BOX_SIZE = 18;  // SM_CXSIZE, SM_CYSIZE

// The same at the UI scale of the moment.
inline int CaptionHeight() { return UiPixels(CAPTION_HEIGHT); }
inline int BorderWidth() { return UiPixels(BORDER_WIDTH); }
inline int DlgFrameWidth() { return UiPixels(DLGFRAME_WIDTH); }
inline int SysMenuBoxSize() { return UiPixels(SYSMENU_BOX_SIZE); }

// DS_MODALFRAME of a top-level window (the same bit is a control style
// in a child, so it counts only without WS_CHILD).
constexpr DWORD DS_MODALFRAME_BIT = 0x80;

struct NonClientInsets {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  int Frame = 0;    // the width of the frame (every side)
  int Caption = 0;  // rows of caption under the frame, its line included
};

// What a window of style (top-level or child) keeps round its client area.
NonClientInsets InsetsOfStyle(DWORD style);
bool HasNonClient(DWORD style);
// Draws window's frame, border and caption (WM_NCPAINT's default).
void PaintNonClient(HWND window);
// Where screen point lies on window: HTCLIENT, HTCAPTION, HTSYSMENU,
// HTBORDER, or HTNOWHERE outside it (WM_NCHITTEST's default).
LRESULT HitTestNonClient(HWND window, POINT screen);
// Moves window with the pointer until the left button comes up (Esc puts
// it back), running the message loop meanwhile.
void DragByCaption(HWND window);

}  // namespace user_internal
