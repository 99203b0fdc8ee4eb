// Default processing of window messages.
#include "platform/gdi/Draw.h"
#include "platform/user/Cursor.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/SystemColors.h"
#include "platform/user/Paint.h"
#include "platform/user/Window.h"
#include "internal/NonClient.h"
#include "internal/PaintQueue.h"

#include <algorithm>
#include <cstring>
#include <string>

LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE:
      DestroyWindow(window);
      return 0;
    case WM_ACTIVATE:
      // The window made active takes the keyboard, unless one of its own
      // children has it already.
      if (wParam != WA_INACTIVE && GetFocus() != window && !IsChild(window, GetFocus())) SetFocus(window);
      return 0;
    case WM_SYSCOMMAND:
      // The low four bits of wParam are not part of the command and are masked off. WM_CLOSE is
      // sent rather than the window destroyed here, so the window's own procedure can still
      // refuse.
      if ((wParam & 0xFFF0) == SC_CLOSE) SendMessage(window, WM_CLOSE, 0, 0);
      return 0;
    case WM_SYSKEYDOWN:
      // Alt+F4 asks the top-level window to close.
      if (wParam == static_cast<WPARAM>(VK_F4) && (lParam & KEY_CONTEXT_ALT)) {
        HWND top = window;
        while (GetWindowStyle(top) & WS_CHILD) top = GetParent(top);
        // Posted, not sent: the key message is finished before the top-level window begins to
        // close.
        PostMessage(top, WM_SYSCOMMAND, SC_CLOSE, 0);
      }
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      // Nothing is drawn, but the pair marks the area as painted; otherwise WM_PAINT would be
      // produced again and again.
      BeginPaint(window, &paint);
      EndPaint(window, &paint);
      return 0;
    }
    case WM_ERASEBKGND: {
      WNDCLASS wc;
      HBRUSH brush = GetWindowClass(window, &wc) ? ClassBackgroundBrush(wc.hbrBackground) : nullptr;
      // Without a class brush the answer 0 says that the background was not erased.
      if (brush == nullptr) return 0;
      RECT client;
      GetClientRect(window, &client);
      FillRect(reinterpret_cast<HDC>(wParam), &client, brush);
      return 1;
    }
    case WM_SETCURSOR: {
      WNDCLASS wc;
      if (GetWindowClass(window, &wc) && wc.hCursor) {
        SetCursor(wc.hCursor);
        return TRUE;
      }
      // The class has no cursor, so the current one stays as it is.
      return FALSE;
    }
    case WM_QUERYNEWPALETTE:
      return 0;
    case WM_SETTEXT:
      // A null text counts as an empty title.
      SetWindowTitle(window, lParam ? reinterpret_cast<const char*>(lParam) : "");
      user_internal::InvalidateNonClient(window);  // the caption shows the title
      return TRUE;
    case WM_NCPAINT:
      user_internal::PaintNonClient(window);
      return 0;
    case WM_NCHITTEST: {
      // Screen coordinates are signed 16-bit halves of lParam: 0xFFF6 has to become -10, not
      // 65526, for a point left of or above the screen's origin.
      const POINT at{static_cast<short>(LOWORD(static_cast<std::uintptr_t>(lParam))),
                     static_cast<short>(HIWORD(static_cast<std::uintptr_t>(lParam)))};
      return user_internal::HitTestNonClient(window, at);
    }
    case WM_NCLBUTTONDOWN:
      // The caption drags its window.
      if (wParam == static_cast<WPARAM>(HTCAPTION)) {
        // The window is activated before the drag starts.
        SetActiveWindow(window);
        user_internal::DragByCaption(window);
      }
      return 0;
    case WM_NCLBUTTONDBLCLK:
      // A double click on the system-menu box is its Close command.
      if (wParam == static_cast<WPARAM>(HTSYSMENU)) SendMessage(window, WM_SYSCOMMAND, SC_CLOSE, lParam);
      return 0;
    case WM_GETTEXT: {
      // wParam: the buffer's size, room for the terminating zero included.
      char* buffer = reinterpret_cast<char*>(lParam);
      if (buffer == nullptr || wParam == 0) return 0;
      const std::string title = GetWindowTitle(window);
      // One byte is kept for the zero: a title of 10 characters and a wParam of 5 give 4
      // characters and the zero at index 4. A wParam of 0 has returned above, so the subtraction
      // cannot wrap around.
      const std::size_t count = std::min(title.size(), static_cast<std::size_t>(wParam) - 1);
      std::memcpy(buffer, title.data(), count);
      buffer[count] = 0;
      return static_cast<LRESULT>(count);
    }
    case WM_GETTEXTLENGTH:
      // The terminating zero is not counted, so a buffer for WM_GETTEXT needs one byte more than
      // this answer.
      return static_cast<LRESULT>(GetWindowTitle(window).size());
    default:
      return 0;
  }
}
