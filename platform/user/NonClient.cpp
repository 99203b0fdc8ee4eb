// The frame, border and caption round a window's client area.
#include "internal/NonClient.h"

#include "platform/gdi/Gdi.h"
#include "platform/user/SystemColors.h"
#include "platform/user/Window.h"
#include "platform/user/Input.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/WindowDC.h"
#include "internal/WindowTable.h"

#include <string>

namespace user_internal {

// Works out the frame from the style bits, first match winning. WS_CAPTION includes both WS_BORDER
// and WS_DLGFRAME, so a captioned window has the thin border unless it is a modal-frame dialog,
// and the caption test needs both bits. With a border of 1 and a caption height of 20, Caption is
// 19 and Top is 20.
NonClientInsets InsetsOfStyle(DWORD style) {
  NonClientInsets insets;
  const bool child = (style & WS_CHILD) != 0;
  if (!child && (style & DS_MODALFRAME_BIT)) {
    insets.Frame = DlgFrameWidth();
  } else if ((style & WS_DLGFRAME) && !(style & WS_BORDER)) {
    insets.Frame = DlgFrameWidth();
  } else if (style & WS_BORDER) {
    insets.Frame = BorderWidth();
  }
  // The caption's line under it is the client area's top border.
  if ((style & WS_CAPTION) == WS_CAPTION) insets.Caption = CaptionHeight() - BorderWidth();
  insets.Left = insets.Right = insets.Bottom = insets.Frame;
  insets.Top = insets.Frame + insets.Caption;
  return insets;
}

// InvalidateNonClient asks this first, so a window with nothing to draw round its client area gets
// no WM_NCPAINT.
bool HasNonClient(DWORD style) {
  const NonClientInsets insets = InsetsOfStyle(style);
  return insets.Frame != 0 || insets.Caption != 0;
}

}  // namespace user_internal

namespace user_internal {
namespace {

// Caption has meaning only when HasCaption is set, and SystemBox only when HasSystemBox is.
// Painting and hit testing share these rectangles, so what is drawn and what is clicked agree.
struct Parts {
  RECT Window;   // window coordinates: 0, 0, width, height
  RECT Caption;  // the caption's coloured band, without its line
  RECT SystemBox;
  bool HasCaption = false;
  bool HasSystemBox = false;
};

Parts PartsOf(HWND window) {
  Parts p;
  RECT r;
  GetWindowRect(window, &r);
  p.Window = RECT{0, 0, r.right - r.left, r.bottom - r.top};
  const DWORD style = GetWindowStyle(window);
  const NonClientInsets insets = InsetsOfStyle(style);
  p.HasCaption = insets.Caption > 0;
  if (p.HasCaption) {
    // The band stops one border width above the client area, leaving room for the line. With a
    // frame of 4, a border of 1 and Top at 23, it runs from 4 to 22 and the line fills 22 to 23.
    p.Caption = RECT{insets.Frame, insets.Frame, p.Window.right - insets.Frame, insets.Top - BorderWidth()};
    p.HasSystemBox = (style & WS_SYSMENU) != 0;
    if (p.HasSystemBox) {
      p.SystemBox = RECT{p.Caption.left, p.Caption.top, p.Caption.left + SysMenuBoxSize(), p.Caption.bottom};
    }
  }
  return p;
}

// An empty or inverted rectangle draws nothing, which covers windows too small for their frame.
void Fill(HDC dc, int left, int top, int right, int bottom, int colour) {
  const RECT r{left, top, right, bottom};
  if (right > left && bottom > top) FillRect(dc, &r, GetSysColorBrush(colour));
}

// A ring width pixels wide just inside r.
void Ring(HDC dc, const RECT& r, int colour, int width) {
  Fill(dc, r.left, r.top, r.right, r.top + width, colour);
  Fill(dc, r.left, r.bottom - width, r.right, r.bottom, colour);
  Fill(dc, r.left, r.top, r.left + width, r.bottom, colour);
  Fill(dc, r.right - width, r.top, r.right, r.bottom, colour);
}

RECT Shrink(const RECT& r, int by) { return RECT{r.left + by, r.top + by, r.right - by, r.bottom - by}; }

// The system-menu box: a grey square holding a bar like a space bar, with a
// black line between it and the title.
void PaintSystemBox(HDC dc, const RECT& box) {
  Fill(dc, box.left, box.top, box.right, box.bottom, COLOR_BTNFACE);
  const int px = UiScale();
  // This line lies just outside the box, so PaintCaption starts the title one border width further
  // right.
  Fill(dc, box.right, box.top, box.right + px, box.bottom, COLOR_WINDOWFRAME);
  // Half the height is rounded down to whole scaled pixels: at scale 2 a box 38 high gives 38 / 4
  // * 2 = 18, not 19, which keeps the bar on the same grid as the rest.
  const int midY = box.top + (box.bottom - box.top) / (2 * px) * px;
  const RECT bar{box.left + 3 * px, midY - 2 * px, box.right - 3 * px, midY + px};
  // The shadow goes first, one scaled pixel down and right, so that the bar drawn next covers all
  // but its edge.
  Fill(dc, bar.left + px, bar.top + px, bar.right + px, bar.bottom + px, COLOR_BTNSHADOW);
  Fill(dc, bar.left, bar.top, bar.right, bar.bottom, COLOR_WINDOWFRAME);
  Fill(dc, bar.left + px, bar.top + px, bar.right - px, bar.bottom - px, COLOR_BTNHIGHLIGHT);
}

void PaintCaption(HWND window, HDC dc, const Parts& p, bool active) {
  const int band = active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION;
  Fill(dc, p.Caption.left, p.Caption.top, p.Caption.right, p.Caption.bottom, band);
  // The line under the caption.
  Fill(dc, p.Caption.left, p.Caption.bottom, p.Caption.right, p.Caption.bottom + BorderWidth(), COLOR_WINDOWFRAME);
  RECT title = p.Caption;
  if (p.HasSystemBox) {
    PaintSystemBox(dc, p.SystemBox);
    title.left = p.SystemBox.right + BorderWidth();
  }
  const std::string text = GetWindowTitle(window);
  // Leaving here is fine for the DC, as no font has been selected yet.
  if (text.empty()) return;
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
  HGDIOBJ old = SelectObject(dc, UiSystemFont());
  DrawText(dc, text.c_str(), static_cast<int>(text.size()), &title,
           DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  // The old font goes back before the caller releases the DC.
  SelectObject(dc, old);
}

}  // namespace

// Draws in window coordinates, where 0, 0 is the outer corner. The frame goes first and the
// caption inside it; colours depend on whether the window is active at this moment.
void PaintNonClient(HWND window) {
  const DWORD style = GetWindowStyle(window);
  const NonClientInsets insets = InsetsOfStyle(style);
  if (insets.Frame == 0 && insets.Caption == 0) return;
  HDC dc = GetWindowDC(window);
  if (dc == nullptr) return;
  const Parts p = PartsOf(window);
  const bool active = GetActiveWindow() == window;
  const int line = BorderWidth();
  if (insets.Frame == DlgFrameWidth()) {
    // A dialog frame: black outside and inside, the caption's colour between.
    Ring(dc, p.Window, COLOR_WINDOWFRAME, line);
    const int band = active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION;
    // The coloured ring takes what the two black lines leave: a frame of 4 with lines of 1 gives a
    // ring 2 wide starting at 1, and the inner line sits at 3.
    Ring(dc, Shrink(p.Window, line), band, insets.Frame - 2 * line);
    Ring(dc, Shrink(p.Window, insets.Frame - line), COLOR_WINDOWFRAME, line);
  } else {
    Ring(dc, p.Window, COLOR_WINDOWFRAME, line);
  }
  if (p.HasCaption) PaintCaption(window, dc, p, active);
  ReleaseDC(window, dc);
}

// Runs its own message loop until the button is released, Escape is pressed, the capture is lost,
// the window is destroyed or the program quits. Each move is measured from the starting rectangle
// and pointer, so rounding or skipped moves do not add up: from anchor 100, 50 to 110, 45 the
// window is 10 right and 5 up of its start.
void DragByCaption(HWND window) {
  RECT start;
  GetWindowRect(window, &start);
  POINT anchor;
  GetCursorPos(&anchor);
  const auto moveTo = [window, &start](int dx, int dy) {
    MoveWindow(window, start.left + dx, start.top + dy, start.right - start.left, start.bottom - start.top, TRUE);
  };
  SetCapture(window);
  MSG msg;
  // Messages dispatched below can destroy the window or take the capture, so both are checked
  // before waiting again.
  while (IsWindow(window) && GetCapture() == window) {
    if (!GetMessage(&msg, nullptr, 0, 0)) {
      // GetMessage has already used up the quit request.
      PostQuitMessage(static_cast<int>(msg.wParam));  // for the loop outside
      break;
    }
    if (msg.message == WM_MOUSEMOVE || msg.message == WM_LBUTTONUP) {
      // The release moves the window too, so it ends where the button came up even if no move came
      // just before.
      moveTo(msg.pt.x - anchor.x, msg.pt.y - anchor.y);
      if (msg.message == WM_LBUTTONUP) break;
    } else if (msg.message == WM_KEYDOWN && msg.wParam == static_cast<WPARAM>(VK_ESCAPE)) {
      moveTo(0, 0);
      break;
    } else if (msg.message < WM_KEYDOWN || msg.message > WM_SYSCHAR) {
      // Other messages still reach their windows, so painting and timers go on during the drag.
      // Key messages are dropped.
      DispatchMessage(&msg);
    }
  }
  // A capture that has passed to another window is left alone.
  if (GetCapture() == window) ReleaseCapture();
}

// Tests from the inside out: client area, system box, caption, and whatever remains of the window
// is border. The client rectangle is in screen coordinates and the parts are in window
// coordinates, hence the two forms of the point.
LRESULT HitTestNonClient(HWND window, POINT screen) {
  RECT r;
  if (!GetWindowRect(window, &r)) return HTNOWHERE;
  const POINT at{screen.x - r.left, screen.y - r.top};
  const auto inside = [](const RECT& box, POINT q) {
    // Right and bottom edges are outside, so neighbouring rectangles do not both claim a point.
    return q.x >= box.left && q.x < box.right && q.y >= box.top && q.y < box.bottom;
  };
  const Parts p = PartsOf(window);
  if (!inside(p.Window, at)) return HTNOWHERE;
  const RECT client = ClientScreenRect(window);
  if (inside(client, screen)) return HTCLIENT;
  if (p.HasSystemBox && inside(p.SystemBox, at)) return HTSYSMENU;
  // The line under the caption counts as caption.
  if (p.HasCaption && inside(RECT{p.Caption.left, p.Caption.top, p.Caption.right, p.Caption.bottom + BorderWidth()}, at)) {
    return HTCAPTION;
  }
  return HTBORDER;
}

}  // namespace user_internal
