// Controls and windows draw UTF-8 text as its characters: the ink of each
// control's text is the ink of the same characters drawn one glyph at a
// time with the control's font, found where the control put it.
#include "tests/platform/user/controls/ControlFixture.h"

#include "platform/gdi/Gdi.h"
#include "platform/kernel/Utf8.h"
#include "platform/user/MessageBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace controltest {
namespace {

constexpr char TEXT[] = "Ferien K\xC3\xBCste \xE2\x80\x93 M\xC3\xB6we \xC3\xBC" "ber D\xC3\xBC" "ne";

// Where ink is (true) in text drawn in font, each character a TextOut of
// its own at the pen position its predecessors' extents give.
struct Ink {
  int Width = 0;
  int Height = 0;
  std::vector<bool> At;
};
Ink InkOf(HFONT font, const std::string& text) {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ oldFont = SelectObject(dc, font);
  SIZE size;
  GetTextExtentPoint(dc, text.data(), static_cast<int>(text.size()), &size);
  HBITMAP bitmap = CreateCompatibleBitmap(nullptr, size.cx, size.cy);
  HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
  RECT all{0, 0, size.cx, size.cy};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 0));
  int x = 0;
  for (std::size_t at = 0; at < text.size(); at = utf8::Next(text, at)) {
    const int length = static_cast<int>(utf8::Next(text, at) - at);
    TextOut(dc, x, 0, text.data() + at, length);
    x += LOWORD(GetTextExtent(dc, text.data() + at, length));
  }
  Ink ink{size.cx, size.cy, {}};
  for (int y = 0; y < size.cy; ++y) {
    for (int i = 0; i < size.cx; ++i) ink.At.push_back(GetPixel(dc, i, y) == RGB(0, 0, 0));
  }
  SelectObject(dc, oldBitmap);
  SelectObject(dc, oldFont);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return ink;
}

class Utf8ControlsTest : public ControlFixture {
 public:
  // True when the screen holds ink in the colour ink anywhere in rect: its
  // ink pixels in that colour and the rest of its box not.
  bool Shows(const RECT& rect, const Ink& ink, std::uint32_t color) const {
    for (int top = rect.top; top + ink.Height <= rect.bottom; ++top) {
      for (int left = rect.left; left + ink.Width <= rect.right; ++left) {
        bool same = true;
        for (int y = 0; y < ink.Height && same; ++y) {
          for (int x = 0; x < ink.Width && same; ++x) {
            same = (Pixel(left + x, top + y) == color) == ink.At[static_cast<std::size_t>(y) * ink.Width + x];
          }
        }
        if (same) return true;
      }
    }
    return false;
  }
  bool ShownInBox = false;
  const Ink* BoxInk = nullptr;
  static RECT ScreenRect(HWND window) {
    RECT r;
    GetWindowRect(window, &r);
    return r;
  }
};

// The test a timer looks into the screen for while a message box is up.
Utf8ControlsTest* probed = nullptr;
void LookInTheBox(HWND, UINT, UINT id, DWORD) {
  KillTimer(nullptr, id);
  probed->ShownInBox = probed->Shows(Utf8ControlsTest::ScreenRect(GetActiveWindow()), *probed->BoxInk, 0x000000);
}

TEST_F(Utf8ControlsTest, ControlsDrawEachCharacterAsItsGlyph) {
  HFONT system = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
  const Ink ink = InkOf(system, TEXT);
  // Each umlaut is one glyph as wide as its letter, not two of its bytes.
  EXPECT_EQ(InkOf(system, "K\xC3\xBCste M\xC3\xB6we \xC3\xBC" "ber").Width, InkOf(system, "Kuste Mowe uber").Width);
  const std::uint32_t black = 0x000000;
  struct Case {
    const char* Class;
    DWORD Style;
  };
  const Case cases[] = {{"STATIC", SS_LEFT}, {"EDIT", WS_BORDER | ES_AUTOHSCROLL}, {"LISTBOX", WS_BORDER},
                        {"BUTTON", BS_PUSHBUTTON}};
  for (const Case& c : cases) {
    HWND control = Make(c.Class, std::string(c.Class) == "LISTBOX" ? "" : TEXT, c.Style, 10, 10, ink.Width + 40,
                        ink.Height + 16, 100);
    if (std::string(c.Class) == "LISTBOX") SendMessage(control, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(TEXT));
    Pump();
    EXPECT_TRUE(Shows(ScreenRect(control), ink, black)) << c.Class;
    DestroyWindow(control);
    Pump();
  }
}

// The caption of a window and a message box's text.
TEST_F(Utf8ControlsTest, CaptionsAndMessageBoxesDrawEachCharacterAsItsGlyph) {
  HFONT system = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
  const Ink ink = InkOf(system, TEXT);
  HWND window = CreateWindow("STATIC", TEXT, WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 0, 100, ink.Width + 120, 120,
                             nullptr, 0, nullptr, nullptr);
  SetActiveWindow(window);
  Pump();
  EXPECT_TRUE(Shows(ScreenRect(window), ink, Screen(COLOR_CAPTIONTEXT))) << "caption";
  DestroyWindow(window);
  Pump();

  // The box's text, looked for while the box is up (from its own loop).
  testsupport::FakeBackend& fake = *Fake;
  fake.Add(PlatformClock().Now() + 200, testsupport::KeyDownEvent(VK_RETURN));
  fake.Add(PlatformClock().Now() + 200, testsupport::KeyUpEvent(VK_RETURN));
  probed = this;
  BoxInk = &ink;
  SetTimer(nullptr, 0, 100, &LookInTheBox);
  MessageBox(nullptr, TEXT, "", MB_OK);
  EXPECT_TRUE(ShownInBox) << "message box";
}

}  // namespace
}  // namespace controltest
