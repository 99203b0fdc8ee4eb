#include "platform/user/MessageBox.h"

#include "platform/backend/Framebuffer.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Pen.h"
#include "platform/gdi/Text.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/Paint.h"
#include "platform/user/SystemColors.h"
#include "platform/user/Window.h"
#include "platform/user/WindowDC.h"
#include "platform/user/WindowPlacement.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr char CLASS_NAME[] = "GlimmerMessageBox";
constexpr int MARGIN = 16;
constexpr int CAPTION_HEIGHT = 20;
constexpr int BUTTON_WIDTH = 72;
constexpr int BUTTON_HEIGHT = 26;
constexpr int BUTTON_GAP = 12;

struct Button {
  const char* Label;
  int Result;
  RECT Area;
};

struct Box {
  std::string Text;
  std::string Caption;
  std::vector<Button> Buttons;
  RECT TextArea;
  int Result = 0;
  bool Done = false;
};

Box* current = nullptr;

void Choose(int result) {
  if (current == nullptr || current->Done) return;
  current->Result = result;
  current->Done = true;
}

void DrawBox(HWND window, HDC dc) {
  const Box& box = *current;
  RECT client;
  GetClientRect(window, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
  SelectObject(dc, GetStockObject(NULL_BRUSH));
  SelectObject(dc, GetStockObject(BLACK_PEN));
  Rectangle(dc, 0, 0, client.right, client.bottom);
  RECT caption{1, 1, client.right - 1, CAPTION_HEIGHT};
  FillRect(dc, &caption, GetSysColorBrush(COLOR_ACTIVECAPTION));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_CAPTIONTEXT));
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  DrawText(dc, box.Caption.c_str(), -1, &caption, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  RECT text = box.TextArea;
  DrawText(dc, box.Text.c_str(), -1, &text, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
  for (std::size_t i = 0; i < box.Buttons.size(); ++i) {
    RECT r = box.Buttons[i].Area;
    FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
    // The default button (the first) has the thicker frame.
    SelectObject(dc, GetStockObject(BLACK_PEN));
    Rectangle(dc, r.left, r.top, r.right, r.bottom);
    if (i == 0) Rectangle(dc, r.left + 1, r.top + 1, r.right - 1, r.bottom - 1);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    DrawText(dc, box.Buttons[i].Label, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
}

LRESULT BoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (current == nullptr) return DefWindowProc(window, message, wParam, lParam);
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window, &paint);
      if (dc) DrawBox(window, dc);
      EndPaint(window, &paint);
      return 0;
    }
    case WM_KEYDOWN:
      if (wParam == static_cast<WPARAM>(VK_RETURN) || wParam == static_cast<WPARAM>(VK_SPACE)) {
        Choose(current->Buttons.front().Result);
      } else if (wParam == static_cast<WPARAM>(VK_ESCAPE)) {
        Choose(current->Buttons.back().Result);
      }
      return 0;
    case WM_LBUTTONUP: {
      const POINT at{static_cast<std::int16_t>(LOWORD(lParam)), static_cast<std::int16_t>(HIWORD(lParam))};
      for (const Button& b : current->Buttons) {
        if (at.x >= b.Area.left && at.x < b.Area.right && at.y >= b.Area.top && at.y < b.Area.bottom) {
          Choose(b.Result);
        }
      }
      return 0;
    }
    case WM_CLOSE:
      Choose(current->Buttons.back().Result);
      return 0;
    default:
      return DefWindowProc(window, message, wParam, lParam);
  }
}

}  // namespace

int MessageBox(HWND owner, const char* text, const char* caption, UINT flags) {
  std::fprintf(stderr, "[message box] %s: %s\n", caption ? caption : "", text ? text : "");
  WNDCLASS wc;
  if (!GetClassInfo(nullptr, CLASS_NAME, &wc)) {
    wc = WNDCLASS{};
    wc.lpfnWndProc = BoxProc;
    wc.lpszClassName = CLASS_NAME;
    RegisterClass(wc);
  }
  Box box;
  box.Text = text ? text : "";
  box.Caption = caption ? caption : "";
  box.Buttons.push_back({"OK", IDOK, {}});
  if ((flags & MB_TYPEMASK) == MB_OKCANCEL) box.Buttons.push_back({"Cancel", IDCANCEL, {}});

  // Size the box to its text, wrapped at about half the screen.
  const Framebuffer& screen = ScreenFramebuffer();
  HDC measure = GetDC(nullptr);
  SelectObject(measure, GetStockObject(SYSTEM_FONT));
  const int buttonsWidth = static_cast<int>(box.Buttons.size()) * (BUTTON_WIDTH + BUTTON_GAP) - BUTTON_GAP;
  RECT textArea{0, 0, std::max(buttonsWidth, std::min(480, screen.Width() / 2)), 0};
  DrawText(measure, box.Text.c_str(), -1, &textArea, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX | DT_CALCRECT);
  SIZE captionSize{};
  GetTextExtentPoint(measure, box.Caption.c_str(), static_cast<int>(box.Caption.size()), &captionSize);
  ReleaseDC(nullptr, measure);
  const int width = std::max({textArea.right, buttonsWidth, captionSize.cx + 2 * MARGIN, 160}) + 2 * MARGIN;
  const int textHeight = std::max(textArea.bottom, 16);
  const int height = CAPTION_HEIGHT + MARGIN + textHeight + MARGIN + BUTTON_HEIGHT + MARGIN;
  box.TextArea = RECT{MARGIN, CAPTION_HEIGHT + MARGIN, width - MARGIN, CAPTION_HEIGHT + MARGIN + textHeight};
  int x = (width - buttonsWidth) / 2;
  for (Button& b : box.Buttons) {
    b.Area = RECT{x, height - MARGIN - BUTTON_HEIGHT, x + BUTTON_WIDTH, height - MARGIN};
    x += BUTTON_WIDTH + BUTTON_GAP;
  }

  Box* outer = current;
  current = &box;
  HWND window = CreateWindow(CLASS_NAME, box.Caption.c_str(), WS_POPUP, (screen.Width() - width) / 2,
                             (screen.Height() - height) / 2, width, height, owner, 0, nullptr, nullptr);
  if (window == nullptr) {
    current = outer;
    return IDOK;
  }
  const bool ownerWasEnabled = owner != nullptr && IsWindowEnabled(owner);
  if (ownerWasEnabled) EnableWindow(owner, FALSE);
  HWND oldFocus = GetFocus();
  SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  ShowWindow(window, SW_SHOW);
  SetFocus(window);

  // The box's own message loop; every window's messages go on meanwhile.
  MSG msg;
  while (!box.Done && IsWindow(window)) {
    if (!GetMessage(&msg, nullptr, 0, 0)) {
      PostQuitMessage(static_cast<int>(msg.wParam));  // for the loop outside
      break;
    }
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  if (ownerWasEnabled) EnableWindow(owner, TRUE);
  DestroyWindow(window);
  if (IsWindow(oldFocus)) SetFocus(oldFocus);
  current = outer;
  return box.Result != 0 ? box.Result : box.Buttons.back().Result;
}
