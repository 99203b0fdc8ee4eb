// BUTTON: push and default push buttons, check boxes (plain, automatic,
// three-state), radio buttons, group boxes and owner-drawn buttons. A
// button is pushed while the mouse is held on it or the space bar is down,
// and clicks (BN_CLICKED) when released over it.
#include "platform/gdi/Gdi.h"
#include "platform/user/Input.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/Paint.h"
#include "platform/user/WindowDC.h"
#include "platform/user/SystemColors.h"
#include "platform/user/controls/ControlClasses.h"
#include "internal/WindowTable.h"

#include <algorithm>
#include <vector>

namespace controls {
namespace {

// What a button remembers between messages. It is made in WM_CREATE and dropped in WM_NCDESTROY;
// the caption and the type live in the window itself.
struct ButtonState {
  // One of the BST_ check values. The pushed and focus bits are added by BM_GETSTATE and not
  // stored here.
  UINT Check = BST_UNCHECKED;
  bool Pushed = false;     // drawn pressed in
  // Stays set while the mouse is dragged off the button, when Pushed is false, so that coming back
  // presses it again.
  bool Tracking = false;   // the left button went down on it
  // Keeps the repeated WM_KEYDOWN messages of a held space bar from pressing again.
  bool SpaceDown = false;
  bool Focused = false;
  HFONT Font = nullptr;
};

StateTable<ButtonState>& States() {
  static StateTable<ButtonState> table;
  return table;
}

// The type is a number in the low style bits, not a set of flags, so it has to be compared as a
// whole.
DWORD Type(HWND window) { return GetWindowStyle(window) & BS_TYPEMASK; }

bool IsCheckType(DWORD type) {
  return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE ||
         type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
}

// Side of the square or circle at scale 1, and also the number of rows and columns in the radio
// pattern. At scale 2 it covers 26 pixels.
constexpr int CHECK_BOX_SIZE = 13;

// Invalidates without asking for an erase, since the painting code draws its own background.
void Redraw(HWND window) { InvalidateRect(window, nullptr, FALSE); }

// Hands the drawing to the parent through WM_DRAWITEM. The item lives on the stack, which is
// enough because SendMessage returns after the parent has drawn.
void DrawOwner(HWND window, HDC dc, const ButtonState& s, UINT action) {
  DRAWITEMSTRUCT item;
  item.CtlType = ODT_BUTTON;
  item.CtlID = static_cast<UINT>(GetDlgCtrlID(window));
  item.itemAction = action;
  if (s.Pushed) item.itemState |= ODS_SELECTED;
  if (s.Focused) item.itemState |= ODS_FOCUS;
  if (!IsWindowEnabled(window)) item.itemState |= ODS_DISABLED;
  if (s.Check == BST_CHECKED) item.itemState |= ODS_CHECKED;
  item.hwndItem = window;
  item.hDC = dc;
  GetClientRect(window, &item.rcItem);
  SendMessage(GetParent(window), WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
}

// The caption, its "&" letter underlined; grey when disabled.
void DrawCaption(HWND window, HDC dc, RECT rect, UINT format) {
  const std::string text = GetWindowTitle(window);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(IsWindowEnabled(window) ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
  DrawText(dc, text.c_str(), -1, &rect, format);
}

// Measures with DT_CALCRECT, which draws nothing and moves the right and bottom edges of the copy
// to fit the text.
RECT CaptionExtent(HDC dc, const std::string& text, const RECT& area, UINT format) {
  RECT r = area;
  DrawText(dc, text.c_str(), -1, &r, format | DT_CALCRECT);
  return r;
}

// A push button: the black frame with its corners left out (two pixels
// thick for the default button), the raised face, pressed in while held.
void PaintPush(HWND window, HDC dc, const ButtonState& s) {
  RECT r;
  GetClientRect(window, &r);
  HBRUSH back = ControlBrush(window, dc, CTLCOLOR_BTN, COLOR_WINDOW);
  FillRect(dc, &r, back);
  const bool isDefault = Type(window) == BS_DEFPUSHBUTTON;
  const int px = UiScale();
  // At scale 1 a default button has a frame of 2 and a plain one of 1, so a 75 by 23 plain button
  // has its face from (1, 1) to (74, 22).
  const int frame = (isDefault ? 2 : 1) * px;
  // The black frame, its four corners left in the background.
  FillColor(dc, RECT{r.left + px, r.top, r.right - px, r.top + frame}, COLOR_WINDOWFRAME);
  FillColor(dc, RECT{r.left + px, r.bottom - frame, r.right - px, r.bottom}, COLOR_WINDOWFRAME);
  FillColor(dc, RECT{r.left, r.top + px, r.left + frame, r.bottom - px}, COLOR_WINDOWFRAME);
  FillColor(dc, RECT{r.right - frame, r.top + px, r.right, r.bottom - px}, COLOR_WINDOWFRAME);
  RECT face{r.left + frame, r.top + frame, r.right - frame, r.bottom - frame};
  int shift = 0;
  if (s.Pushed) {
    FillColor(dc, face, COLOR_BTNFACE);
    // A held button shows a shadow along the top and left in place of the raised edges, and its
    // caption moves down and right by two scaled pixels.
    FillColor(dc, RECT{face.left, face.top, face.right, face.top + px}, COLOR_BTNSHADOW);
    FillColor(dc, RECT{face.left, face.top, face.left + px, face.bottom}, COLOR_BTNSHADOW);
    shift = 2 * px;
  } else {
    RaisedFace(dc, face, 2 * px);
  }
  RECT text{face.left + shift, face.top + shift, face.right + shift, face.bottom + shift};
  DrawCaption(window, dc, text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  if (s.Focused) {
    RECT extent = CaptionExtent(dc, GetWindowTitle(window), text, DT_SINGLELINE);
    const int w = extent.right - extent.left;
    const int h = extent.bottom - extent.top;
    // DT_CALCRECT measures from the top left, so the centring done by DrawCaption is worked out
    // again here. A text 30 wide in an area of 73 starts 21 from its left.
    const int x = text.left + ((text.right - text.left) - w) / 2;
    const int y = text.top + ((text.bottom - text.top) - h) / 2;
    RECT focus{x - 2 * px, y - px, x + w + 2 * px, y + h + px};
    // A caption wider than the button would push the focus rectangle over the edges, so it is kept
    // inside the face.
    focus.left = std::max(focus.left, face.left + 2 * px);
    focus.right = std::min(focus.right, face.right - 2 * px);
    DrawFocusRect(dc, focus);
  }
}

// The radio button's circle, one character a pixel: '#' its frame, '+' the
// second frame line while held, 'o' the dot of a checked button, '.' the
// white inside, ' ' the background outside the circle.
void PaintRadioCircle(HDC dc, int left, int top, bool checked, bool pushed) {
  static const char* const ROWS[CHECK_BOX_SIZE] = {
      "    #####    ", "  ##+++++##  ", " #++.....++# ", " #+..ooo..+# ", "#+..ooooo..+#",
      "#+.ooooooo.+#", "#+.ooooooo.+#", "#+.ooooooo.+#", "#+..ooooo..+#", " #+..ooo..+# ",
      " #++.....++# ", "  ##+++++##  ", "    #####    ",
  };
  const COLORREF frame = GetSysColor(COLOR_WINDOWFRAME);
  const COLORREF inside = GetSysColor(COLOR_WINDOW);
  const int px = UiScale();
  for (int y = 0; y < CHECK_BOX_SIZE; ++y) {
    for (int x = 0; x < CHECK_BOX_SIZE; ++x) {
      const char c = ROWS[y][x];
      if (c == ' ') continue;
      // '+' and 'o' take the inside colour when the button is not held or not checked, so the same
      // pattern serves the four states and overwrites the previous one.
      const bool dark = c == '#' || (c == '+' && pushed) || (c == 'o' && checked);
      FillPixels(dc, left + x * px, top + y * px, px, dark ? frame : inside);
    }
  }
}

// A check box: a square with a black frame (two pixels while held) and an X
// when checked, the caption beside it; a radio button's circle takes the
// square's place.
void PaintCheck(HWND window, HDC dc, const ButtonState& s) {
  RECT r;
  GetClientRect(window, &r);
  HBRUSH back = ControlBrush(window, dc, CTLCOLOR_BTN, COLOR_WINDOW);
  FillRect(dc, &r, back);
  const bool leftText = (GetWindowStyle(window) & BS_LEFTTEXT) != 0;
  const int px = UiScale();
  const int size = CHECK_BOX_SIZE * px;
  // Centres the box vertically: 13 pixels in a height of 20 start at 3.
  const int boxTop = r.top + ((r.bottom - r.top) - size) / 2;
  const int boxLeft = leftText ? r.right - size : r.left;
  const RECT box{boxLeft, boxTop, boxLeft + size, boxTop + size};
  const DWORD type = Type(window);
  const bool radio = type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
  if (radio) {
    PaintRadioCircle(dc, box.left, box.top, s.Check == BST_CHECKED, s.Pushed);
  } else {
    FillColor(dc, box, COLOR_WINDOW);
    FrameColor(dc, box, COLOR_WINDOWFRAME, (s.Pushed ? 2 : 1) * px);
  }
  if (!radio && s.Check == BST_CHECKED) {
    // The X's two diagonals, a pixel of scale 1 becoming a square.
    const COLORREF ink = GetSysColor(COLOR_WINDOWTEXT);
    // Leaves out the frame's own row and column: i runs from 1 to 11, from (1, 1) and (11, 1) down
    // to (11, 11) and (1, 11), and the strokes cross at (6, 6).
    for (int i = 1; i < CHECK_BOX_SIZE - 1; ++i) {
      FillPixels(dc, box.left + i * px, box.top + i * px, px, ink);
      FillPixels(dc, box.left + (CHECK_BOX_SIZE - 1 - i) * px, box.top + i * px, px, ink);
    }
  } else if (!radio && s.Check == BST_INDETERMINATE) {
    FillColor(dc, RECT{box.left + 2 * px, box.top + 2 * px, box.right - 2 * px, box.bottom - 2 * px}, COLOR_BTNSHADOW);
  }
  // The caption gets the rest of the width, four scaled pixels from the box, on whichever side
  // BS_LEFTTEXT leaves free.
  RECT text = leftText ? RECT{r.left, r.top, box.left - 4 * px, r.bottom} : RECT{box.right + 4 * px, r.top, r.right, r.bottom};
  DrawCaption(window, dc, text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  if (s.Focused && !GetWindowTitle(window).empty()) {
    RECT extent = CaptionExtent(dc, GetWindowTitle(window), text, DT_SINGLELINE);
    const int h = extent.bottom - extent.top;
    const int y = text.top + ((text.bottom - text.top) - h) / 2;
    // The measured width may exceed the control, so the right edge is held at the client area.
    DrawFocusRect(dc, RECT{text.left - px, y - px, std::min(extent.right + px, r.right), y + h + px});
  }
}

// A group box: a black frame whose top line runs through the middle of the
// caption, the caption on the background near the left.
void PaintGroup(HWND window, HDC dc) {
  // Draws the frame and the caption and leaves the inside alone, since other controls usually lie
  // there.
  RECT r;
  GetClientRect(window, &r);
  HBRUSH back = ControlBrush(window, dc, CTLCOLOR_BTN, COLOR_WINDOW);
  const int height = FontHeight(dc);
  const int px = UiScale();
  // With a font height of 16 the top line runs at 8, through the middle of the caption.
  const RECT frame{r.left, r.top + height / 2, r.right, r.bottom};
  FrameColor(dc, frame, COLOR_WINDOWFRAME, px);
  const std::string title = GetWindowTitle(window);
  if (title.empty()) return;
  RECT text{r.left + 8 * px, r.top, r.right - 8 * px, r.top + height};
  RECT extent = CaptionExtent(dc, title, text, DT_SINGLELINE);
  RECT gap{text.left - 2 * px, r.top, std::min(extent.right + 2 * px, r.right - px), r.top + height};
  // Clears the piece of the top line behind the caption, so it has to come after the frame and
  // before the text, which is drawn transparently.
  FillRect(dc, &gap, back);
  DrawCaption(window, dc, text, DT_LEFT | DT_SINGLELINE);
}

void Paint(HWND window, ButtonState& s) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  // ControlFont is given the font from WM_SETFONT. It is selected before the painters run because
  // they measure text with the DC, and the old one is put back before EndPaint.
  HGDIOBJ oldFont = SelectObject(dc, ControlFont(s.Font));
  const DWORD type = Type(window);
  if (type == BS_OWNERDRAW) {
    DrawOwner(window, dc, s, ODA_DRAWENTIRE);
  } else if (type == BS_GROUPBOX) {
    PaintGroup(window, dc);
  } else if (IsCheckType(type)) {
    PaintCheck(window, dc, s);
  } else {
    PaintPush(window, dc, s);
  }
  SelectObject(dc, oldFont);
  EndPaint(window, &paint);
}

// The one place that changes Pushed. An unchanged state returns early, so mouse moves within the
// button do not redraw it or call the owner again.
void SetPushed(HWND window, ButtonState& s, bool pushed) {
  if (s.Pushed == pushed) return;
  s.Pushed = pushed;
  if (Type(window) == BS_OWNERDRAW) {
    // The owner redraws the new state at once, as Windows asks it to.
    HDC dc = GetDC(window);
    DrawOwner(window, dc, s, ODA_SELECT);
    ReleaseDC(window, dc);
  } else {
    Redraw(window);
  }
}

// An automatic radio button checks itself and unchecks the other radio
// buttons of its group (the siblings up to the next WS_GROUP).
void CheckRadioGroup(HWND window) {
  SendMessage(window, BM_SETCHECK, BST_CHECKED, 0);
  user_internal::WindowRecord* parent = user_internal::FindWindowRecord(GetParent(window));
  if (parent == nullptr) return;
  // Children are kept in the order they were made (template order).
  std::vector<HWND> order(parent->Children);
  auto it = std::find(order.begin(), order.end(), window);
  if (it == order.end()) return;
  auto first = it;
  while (first != order.begin() && !(GetWindowStyle(*first) & WS_GROUP)) --first;
  // Starts at the nearest WS_GROUP sibling at or before this button, or at the first child. With
  // the style on A and D in A, B, C, D, a click on C unchecks A and B and stops at D.
  for (auto other = first; other != order.end(); ++other) {
    if (other != first && (GetWindowStyle(*other) & WS_GROUP)) break;
    if (*other != window && GetWindowClassName(*other) == "BUTTON" &&
        (GetWindowStyle(*other) & BS_TYPEMASK) == BS_AUTORADIOBUTTON) {
      SendMessage(*other, BM_SETCHECK, BST_UNCHECKED, 0);
    }
  }
}

// Applies the automatic change of state first and notifies the parent afterwards, so that a
// BN_CLICKED handler reading BM_GETCHECK sees the new value. The plain types leave the checking to
// the parent.
void Click(HWND window, ButtonState& s) {
  switch (Type(window)) {
    case BS_AUTOCHECKBOX:
      // An automatic check box sends itself BM_SETCHECK, so the change takes the same path as one
      // made by a program.
      SendMessage(window, BM_SETCHECK, s.Check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED, 0);
      break;
    case BS_AUTO3STATE:
      // Goes round from unchecked (0) to checked (1) to indeterminate (2) and back to 0.
      SendMessage(window, BM_SETCHECK, (s.Check + 1) % 3, 0);
      break;
    case BS_AUTORADIOBUTTON:
      CheckRadioGroup(window);
      break;
    default:
      break;
  }
  Notify(window, BN_CLICKED);
}

// Tells the dialog code what kind of button this is; a group box answers as static text, since it
// takes no input.
LRESULT DlgCode(HWND window) {
  switch (Type(window)) {
    case BS_PUSHBUTTON:
      return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    case BS_DEFPUSHBUTTON:
      return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
      return DLGC_BUTTON | DLGC_RADIOBUTTON;
    case BS_GROUPBOX:
      return DLGC_STATIC;
    default:
      return DLGC_BUTTON;
  }
}

}  // namespace

// The window procedure of the BUTTON class. The state is made in WM_CREATE, and messages that
// arrive without one go to DefWindowProc. The mouse and the space bar share Pushed, but keep their
// own flags for who is holding the button.
LRESULT ButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) {
    States().Make(window);
    return 0;
  }
  ButtonState* state = States().Find(window);
  if (state == nullptr) return DefWindowProc(window, message, wParam, lParam);
  ButtonState& s = *state;
  const bool groupBox = Type(window) == BS_GROUPBOX;
  switch (message) {
    case WM_NCDESTROY:
      // After this s refers to dropped state and must not be used, so the case returns at once.
      States().Drop(window);
      return 0;
    case WM_PAINT:
      Paint(window, s);
      return 0;
    case WM_ERASEBKGND:
      // Reports the erasing as done, which avoids a flash of background before WM_PAINT; push
      // buttons and check boxes fill their area there.
      return 1;
    case WM_GETDLGCODE:
      return DlgCode(window);
    case WM_SETTEXT:
      DefWindowProc(window, message, wParam, lParam);
      // Paint reads the caption from the window title, so the button has no copy of its own to
      // update.
      Redraw(window);
      return TRUE;
    case WM_GETTEXT:
      return CopyText(GetWindowTitle(window), wParam, lParam);
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(GetWindowTitle(window).size());
    case WM_SETFONT:
      s.Font = reinterpret_cast<HFONT>(wParam);
      if (lParam) Redraw(window);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(s.Font);
    case WM_ENABLE:
      Redraw(window);
      return 0;
    case WM_SETFOCUS:
      s.Focused = true;
      Redraw(window);
      return 0;
    case WM_KILLFOCUS:
      s.Focused = false;
      // Losing the focus cancels a press without a click. With Tracking cleared, the later
      // WM_LBUTTONUP is ignored.
      if (s.Tracking && GetCapture() == window) ReleaseCapture();
      s.Tracking = false;
      s.SpaceDown = false;
      SetPushed(window, s, false);
      Redraw(window);
      return 0;
    case WM_LBUTTONDOWN:
    // The second press of a quick pair arrives as a double click; handled as a press, it makes two
    // fast clicks count as two.
    case WM_LBUTTONDBLCLK:
      if (groupBox) return 0;
      if (GetFocus() != window) SetFocus(window);
      s.Tracking = true;
      // With the capture the button also gets moves and the release outside its area, which it
      // needs to pop up and to end the tracking.
      SetCapture(window);
      SetPushed(window, s, true);
      return 0;
    case WM_MOUSEMOVE:
      if (s.Tracking) {
        RECT client;
        GetClientRect(window, &client);
        // Dragging off the button releases it and dragging back presses it again, as long as
        // Tracking lasts.
        SetPushed(window, s, PointIn(client, MousePoint(lParam)));
      }
      return 0;
    case WM_LBUTTONUP: {
      if (!s.Tracking) return 0;
      s.Tracking = false;
      if (GetCapture() == window) ReleaseCapture();
      RECT client;
      GetClientRect(window, &client);
      // Read before SetPushed clears Pushed. A release outside the client area ends the press
      // without a click.
      const bool inside = PointIn(client, MousePoint(lParam)) && s.Pushed;
      SetPushed(window, s, false);
      // Comes last because the BN_CLICKED handler may destroy the button, and s with it.
      if (inside) Click(window, s);
      return 0;
    }
    case WM_KEYDOWN:
      if (wParam == static_cast<WPARAM>(VK_SPACE) && !groupBox && !s.SpaceDown) {
        s.SpaceDown = true;
        SetPushed(window, s, true);
      }
      return 0;
    case WM_KEYUP:
      if (wParam == static_cast<WPARAM>(VK_SPACE) && s.SpaceDown) {
        s.SpaceDown = false;
        const bool pushed = s.Pushed;
        SetPushed(window, s, false);
        // No click if the press was already cancelled or the mouse still holds the button. As with
        // the mouse, nothing may use s after Click.
        if (pushed && !s.Tracking) Click(window, s);
      }
      return 0;
    case BM_GETCHECK:
      return static_cast<LRESULT>(s.Check);
    case BM_SETCHECK: {
      const DWORD type = Type(window);
      if (!IsCheckType(type)) return 0;
      UINT check = static_cast<UINT>(wParam);
      // Types without a third state take any higher value as checked, so 2 is stored as 1.
      if (type != BS_3STATE && type != BS_AUTO3STATE && check > BST_CHECKED) check = BST_CHECKED;
      if (check != s.Check) {
        s.Check = check;
        Redraw(window);
      }
      return 0;
    }
    case BM_GETSTATE:
      return static_cast<LRESULT>(s.Check | (s.Pushed ? BST_PUSHED : 0) | (s.Focused ? BST_FOCUS : 0));
    case BM_SETSTATE:
      SetPushed(window, s, wParam != 0);
      return 0;
    case BM_SETSTYLE: {
      // Replaces the type bits and keeps the rest, such as WS_VISIBLE and WS_GROUP. This is how a
      // push button can become the default one and back.
      const DWORD style = (GetWindowStyle(window) & ~BS_TYPEMASK) | (static_cast<DWORD>(wParam) & BS_TYPEMASK);
      if (style != GetWindowStyle(window)) {
        SetStyle(window, style);
        if (lParam) Redraw(window);
      }
      return 0;
    }
    default:
      return DefWindowProc(window, message, wParam, lParam);
  }
}

}  // namespace controls
