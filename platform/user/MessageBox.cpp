// The message box: a dialog template made for each call and run by the
// dialog manager.
#include "platform/user/MessageBox.h"

#include "platform/backend/Framebuffer.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/Controls.h"
#include "platform/user/Dialog.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/Resources.h"
#include "platform/user/Scale.h"
#include "platform/user/WindowDC.h"
#include "platform/user/WindowPlacement.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int ICON_ID = 20;
constexpr int TEXT_ID = 21;
constexpr int MARGIN = 12;         // pixels round the icon, the text and the buttons
constexpr int BUTTON_WIDTH = 40;   // dialog units
constexpr int BUTTON_HEIGHT = 14;  // dialog units
constexpr int BUTTON_GAP = 6;      // dialog units between buttons

struct BoxButton {
  const char* Label;
  int Id;
};

// The order matters beyond the layout: the first button is leftmost, MB_DEFMASK picks the default
// by index into this list, and MessageBox answers with the last one when the dialog ends without a
// choice. An unlisted type gives a single OK.
std::vector<BoxButton> ButtonsOf(UINT flags) {
  switch (flags & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{"OK", IDOK}, {"Cancel", IDCANCEL}};
    case MB_ABORTRETRYIGNORE: return {{"&Abort", IDABORT}, {"&Retry", IDRETRY}, {"&Ignore", IDIGNORE}};
    case MB_YESNOCANCEL: return {{"&Yes", IDYES}, {"&No", IDNO}, {"Cancel", IDCANCEL}};
    case MB_YESNO: return {{"&Yes", IDYES}, {"&No", IDNO}};
    case MB_RETRYCANCEL: return {{"&Retry", IDRETRY}, {"Cancel", IDCANCEL}};
    default: return {{"OK", IDOK}};
  }
}

const char* IconOf(UINT flags) {
  switch (flags & MB_ICONMASK) {
    case MB_ICONHAND: return IDI_HAND;
    case MB_ICONQUESTION: return IDI_QUESTION;
    case MB_ICONEXCLAMATION: return IDI_EXCLAMATION;
    case MB_ICONASTERISK: return IDI_ASTERISK;
    default: return nullptr;
  }
}

// What the box's procedure needs to know.
struct Box {
  std::vector<BoxButton> Buttons;
  HICON Icon = nullptr;
};

bool HasButton(const Box& box, int id) {
  return std::any_of(box.Buttons.begin(), box.Buttons.end(), [id](const BoxButton& b) { return b.Id == id; });
}

// The size is read back from the window because the template holds it in dialog units; passing it
// on unchanged makes this a move, to the top of the window order.
void CentreOnScreen(HWND dialog) {
  RECT r;
  GetWindowRect(dialog, &r);
  const Framebuffer& screen = ScreenFramebuffer();
  const int width = r.right - r.left;
  const int height = r.bottom - r.top;
  SetWindowPos(dialog, HWND_TOPMOST, (screen.Width() - width) / 2, (screen.Height() - height) / 2, width, height, 0);
}

// The box each message box dialog shows (boxes may open over boxes).
std::map<HWND, const Box*>& Boxes() {
  static std::map<HWND, const Box*> boxes;
  return boxes;
}

// Null before WM_INITDIALOG has stored the box and after WM_DESTROY has removed it; BoxProc then
// leaves a WM_COMMAND unhandled.
const Box* BoxOf(HWND dialog) {
  auto it = Boxes().find(dialog);
  return it == Boxes().end() ? nullptr : it->second;
}

BOOL BoxProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      const Box* box = reinterpret_cast<const Box*>(lParam);
      Boxes()[dialog] = box;
      // The template gives the icon control an empty text, so the picture has to be handed over
      // here.
      if (box->Icon) SendDlgItemMessage(dialog, ICON_ID, STM_SETICON, reinterpret_cast<WPARAM>(box->Icon), 0);
      CentreOnScreen(dialog);
      // The default button has the focus.
      const LRESULT defId = SendMessage(dialog, DM_GETDEFID, 0, 0);
      if (HWND button = GetDlgItem(dialog, LOWORD(static_cast<std::uintptr_t>(defId)))) {
        SendMessage(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(button), TRUE);
      }
      return FALSE;  // the focus is set
    }
    case WM_DESTROY:
      // The Box dies when MessageBox returns, so the entry must go with the window; a later window
      // given the same handle must not find the old pointer.
      Boxes().erase(dialog);
      return FALSE;
    case WM_COMMAND: {
      const Box* box = BoxOf(dialog);
      if (box == nullptr) return FALSE;
      int id = LOWORD(wParam);
      // Esc (and closing) in a box of one button chooses that button.
      if (id == IDCANCEL && !HasButton(*box, IDCANCEL) && box->Buttons.size() == 1) id = box->Buttons.front().Id;
      // An id that is no button of the box is swallowed: IDCANCEL in a Yes/No box matches neither
      // button and leaves the box open.
      if (HasButton(*box, id)) EndDialog(dialog, id);
      return TRUE;
    }
    default:
      return FALSE;
  }
}

}  // namespace

namespace {

// Pixels to dialog units, rounded up so the pixels come back whole.
int UnitsX(int pixels, SIZE base) { return (pixels * 4 + base.cx - 1) / base.cx; }
// At 16 pixels per 8 units, 33 pixels give (264 + 15) / 16 = 17 units, which is 34 pixels;
// rounding down would give 16 units, 32 pixels, and lose a pixel row.
int UnitsY(int pixels, SIZE base) { return (pixels * 8 + base.cy - 1) / base.cy; }

DialogItemTemplate Item(int id, const char* className, DWORD style, std::string text, int x, int y, int cx, int cy) {
  DialogItemTemplate item;
  item.Id = id;
  item.ClassName = className;
  item.Style = style;
  item.Text = std::move(text);
  item.X = x;
  item.Y = y;
  item.Cx = cx;
  item.Cy = cy;
  return item;
}

// The box's template: the icon at the top left, the text beside it
// (wrapped at about half the screen), the buttons centred under both.
DialogTemplate Layout(const std::string& text, const std::string& caption, const Box& box, UINT flags) {
  const SIZE base = DialogBaseUnits(nullptr, 0);
  const Framebuffer& screen = ScreenFramebuffer();
  HDC measure = GetDC(nullptr);
  // The null font name above ends up as the System face, for which DialogFont answers this same
  // font, so the text is measured in the type the base units stand for.
  HGDIOBJ old = SelectObject(measure, UiSystemFont());
  const int px = UiScale();
  const int margin = MARGIN * px;
  const int iconSide = ICON_SIZE * px;
  // Half the screen, held between 160 and 480 pixels times the scale: at scale 1 a 640-pixel
  // screen wraps at 320 and a 1280-pixel one at 480. DT_CALCRECT then draws nothing and writes the
  // size the text needs back into this rectangle.
  RECT textArea{0, 0, std::min(480 * px, std::max(160 * px, screen.Width() / 2)), 0};
  DrawText(measure, text.c_str(), -1, &textArea, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX | DT_CALCRECT);
  SIZE captionSize{};
  GetTextExtentPoint(measure, caption.c_str(), static_cast<int>(caption.size()), &captionSize);
  SelectObject(measure, old);
  ReleaseDC(nullptr, measure);

  const int iconSize = box.Icon ? iconSide : 0;
  const int textLeft = margin + (box.Icon ? iconSide + margin : 0);
  const int textWidth = std::max<int>(textArea.right, 1);
  const int textHeight = std::max<int>(textArea.bottom, base.cy);
  const int top = std::max(iconSize, textHeight);
  // The text is centred against a taller icon: a 32-pixel icon beside a 16-pixel line puts it 8
  // below the margin. A text taller than the icon starts at the margin, as the icon does.
  const int textTop = margin + (top - textHeight) / 2;

  const int count = static_cast<int>(box.Buttons.size());
  const int buttonsUnits = count * BUTTON_WIDTH + (count - 1) * BUTTON_GAP;
  const int buttonsPixels = buttonsUnits * base.cx / 4;
  // Room for the caption too, beside the system-menu box.
  const int widthPixels = std::max({textLeft + textWidth + margin, buttonsPixels + 2 * margin,
                                    static_cast<int>(captionSize.cx) + 2 * margin + 20 * px});
  DialogTemplate t;
  t.Name = "MessageBox";
  t.Style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  t.Caption = caption;
  t.Cx = UnitsX(widthPixels, base);
  const int buttonsTop = UnitsY(margin + top + margin, base);
  t.Cy = buttonsTop + BUTTON_HEIGHT + UnitsY(margin, base);
  if (box.Icon) {
    t.Items.push_back(Item(ICON_ID, "STATIC", SS_ICON, "", UnitsX(margin, base), UnitsY(margin, base),
                           UnitsX(iconSide, base), UnitsY(iconSide, base)));
  }
  t.Items.push_back(Item(TEXT_ID, "STATIC", SS_LEFT | SS_NOPREFIX, text, UnitsX(textLeft, base), UnitsY(textTop, base),
                         UnitsX(textWidth, base), UnitsY(textHeight, base)));
  // MB_DEFBUTTON2 is 0x0100, so the shift gives index 1. A number past the last button, such as
  // MB_DEFBUTTON3 with OK and Cancel, falls back to the first.
  int defaultIndex = static_cast<int>((flags & MB_DEFMASK) >> 8);
  if (defaultIndex >= count) defaultIndex = 0;
  int x = (t.Cx - buttonsUnits) / 2;
  for (int i = 0; i < count; ++i) {
    const DWORD kind = i == defaultIndex ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
    // WS_GROUP on the first button alone starts one group that holds the whole row.
    t.Items.push_back(Item(box.Buttons[static_cast<std::size_t>(i)].Id, "BUTTON", kind | WS_TABSTOP | (i == 0 ? WS_GROUP : 0),
                           box.Buttons[static_cast<std::size_t>(i)].Label, x, buttonsTop, BUTTON_WIDTH, BUTTON_HEIGHT));
    x += BUTTON_WIDTH + BUTTON_GAP;
  }
  return t;
}

}  // namespace

int MessageBox(HWND owner, const char* text, const char* caption, UINT flags) {
  std::fprintf(stderr, "[message box] %s: %s\n", caption ? caption : "", text ? text : "");
  Box box;
  box.Buttons = ButtonsOf(flags);
  if (const char* icon = IconOf(flags)) box.Icon = LoadIcon(nullptr, icon);
  const std::string shownCaption = caption ? caption : "Error";
  const DialogTemplate t = Layout(text ? text : "", shownCaption, box, flags);
  HWND oldFocus = GetFocus();
  // The call is modal and returns after the dialog has ended, so the address of the local box
  // stays good for BoxProc throughout. An owner that is no longer a window is replaced by none.
  const int result = DialogBoxIndirectParam(nullptr, &t, IsWindow(owner) ? owner : nullptr, BoxProc,
                                            reinterpret_cast<LPARAM>(&box));
  if (IsWindow(oldFocus)) SetFocus(oldFocus);
  // This comes before the button check, which would turn the failure's -1 into the last button's
  // id.
  if (result == -1) return IDOK;
  // A box ended otherwise (WM_QUIT) answers as its last button, Cancel where it has one.
  return HasButton(box, result) ? result : box.Buttons.back().Id;
}
