/*
 * Creates controls on a host window and reads the painted screen back pixel by pixel, mostly for
 * the STATIC class. The tests read pixels straight after Make, but call Pump first when a message
 * has changed a control since. They share the fixture's host window, and through CtlColorAnswer
 * and CtlColorKinds they set the host's answer to WM_CTLCOLOR and see which kinds it was asked
 * for. Coordinates are written out by hand, so moving or resizing a control means working out its
 * sample points again.
 */
#include "tests/platform/user/controls/ControlFixture.h"

#include "platform/gdi/Brush.h"
#include "platform/user/Resources.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace controltest {
namespace {

// The icon test registers its icon by name, outside any window, so the reset follows every test,
// also one that stopped at an ASSERT, and runs before the base fixture's teardown.
class StaticTest : public ControlFixture {
 protected:
  void TearDown() override {
    ResetResources();
    ControlFixture::TearDown();
  }
};

TEST_F(StaticTest, FramesAndRectanglesInTheSystemColours) {
  struct Case {
    DWORD Style;
    std::uint32_t Edge, Inside;
  };
  const std::uint32_t white = Screen(COLOR_WINDOW);
  // A frame style colours its border and leaves the host's background inside; a rectangle style
  // has one colour for both.
  const Case cases[] = {
      {SS_BLACKFRAME, 0x000000, white},
      {SS_GRAYFRAME, Screen(COLOR_BTNSHADOW), white},
      {SS_BLACKRECT, 0x000000, 0x000000},
      {SS_GRAYRECT, Screen(COLOR_BTNSHADOW), Screen(COLOR_BTNSHADOW)},
  };
  for (const Case& c : cases) {
    HWND frame = Make("STATIC", "", c.Style, 20, 20, 30, 20, -1);
    // The control covers columns 20 to 49 and rows 20 to 39, so (49, 39) is its last pixel and
    // (50, 40) the first one beyond its corner.
    EXPECT_EQ(Pixel(20, 20), c.Edge) << c.Style;
    EXPECT_EQ(Pixel(49, 39), c.Edge) << c.Style;
    EXPECT_EQ(Pixel(35, 30), c.Inside) << c.Style;
    EXPECT_EQ(Pixel(50, 40), white) << c.Style;  // nothing outside
    EXPECT_EQ(SendMessage(frame, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
    DestroyWindow(frame);
    // The next case uses the same spot, so the host is erased and repainted first; pixels left by
    // this control could otherwise decide the next result.
    InvalidateRect(Host, nullptr, TRUE);
    Pump();
  }
}

TEST_F(StaticTest, IconFromTheTemplateTextOrSetLater) {
  // A 32 by 32 icon: red, with a transparent left half.
  std::vector<std::uint32_t> pixels(32 * 32, 0xFFFF0000);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 16; ++x) pixels[static_cast<std::size_t>(y * 32 + x)] = 0;
  }
  RegisterIconResource("exclaim", 32, 32, pixels);
  // The text differs in case from the registered name and must still find it. The size asked for,
  // 10 by 10, gives way to the icon's: 40 + 32 = 72.
  HWND icon = Make("STATIC", "EXCLAIM", SS_ICON, 40, 40, 10, 10, -1);
  RECT r;
  GetWindowRect(icon, &r);
  EXPECT_EQ(r, (RECT{40, 40, 72, 72}));  // sized to the icon
  // Column 60 is the icon's column 20, in the red half; column 45 is its column 5, where the host
  // shows through.
  EXPECT_EQ(Pixel(60, 50), 0xFF0000u);
  EXPECT_EQ(Pixel(45, 50), Screen(COLOR_WINDOW));
  EXPECT_EQ(SendMessage(icon, STM_GETICON, 0, 0), reinterpret_cast<LRESULT>(LoadIcon(nullptr, "exclaim")));

  HWND later = Make("STATIC", "", SS_ICON, 100, 40, 32, 32, -1);
  EXPECT_EQ(SendMessage(later, STM_GETICON, 0, 0), 0);
  HICON hand = LoadIcon(nullptr, IDI_HAND);
  // STM_SETICON returns the icon held before, which is none here.
  EXPECT_EQ(SendMessage(later, STM_SETICON, reinterpret_cast<WPARAM>(hand), 0), 0);
  EXPECT_EQ(SendMessage(later, STM_GETICON, 0, 0), reinterpret_cast<LRESULT>(hand));
  Pump();
  int width = 0, height = 0;
  std::vector<std::uint32_t> argb;
  ASSERT_TRUE(GetIconPixels(hand, &width, &height, &argb));
  // (116, 56) lies 16 right and 16 down from the control's corner at (100, 40). The index counts
  // on an icon 32 wide, and the mask drops the alpha byte, which a screen pixel lacks.
  EXPECT_EQ(Pixel(116, 56), argb[16 * 32 + 16] & 0xFFFFFF);
}

// Each control asks its parent for its background with WM_CTLCOLOR; a
// brush in answer is what it paints with.
TEST_F(StaticTest, ControlsPaintOnTheBrushTheirParentGives) {
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  CtlColorAnswer = red;
  struct Case {
    const char* Class;
    DWORD Style;
    WORD Kind;
  };
  const Case cases[] = {{"STATIC", SS_LEFT, CTLCOLOR_STATIC},
                        {"BUTTON", BS_AUTOCHECKBOX, CTLCOLOR_BTN},
                        {"EDIT", WS_BORDER, CTLCOLOR_EDIT},
                        {"LISTBOX", WS_BORDER, CTLCOLOR_LISTBOX}};
  for (const Case& c : cases) {
    CtlColorKinds.clear();
    HWND control = Make(c.Class, "", c.Style, 100, 100, 60, 40, 1);
    // Five pixels in from the lower right corner at (159, 139), clear of the borders and of the
    // check box's mark.
    EXPECT_EQ(Pixel(155, 135), 0xFF0000u) << c.Class;
    EXPECT_FALSE(CtlColorKinds.empty()) << c.Class;
    // EXPECT_FALSE does not stop the test, and back() on an empty vector is undefined.
    if (!CtlColorKinds.empty()) {
      EXPECT_EQ(CtlColorKinds.back(), c.Kind) << c.Class;
    }
    DestroyWindow(control);
  }
  // Taken back before the brush is deleted, so that no later paint is answered with a dead handle.
  CtlColorAnswer = nullptr;
  HWND plain = Make("STATIC", "", SS_LEFT, 100, 100, 60, 40, 1);
  EXPECT_EQ(Pixel(155, 135), Screen(COLOR_WINDOW));  // the host's class background
  DestroyWindow(plain);
  DeleteObject(red);
}

// Text wraps at blanks inside the control; the one-line styles do not wrap.
TEST_F(StaticTest, TextWrapsUnlessOneLineAndKeepsItsText) {
  const char* text = "Please select a new image first.";
  HWND wrapped = Make("STATIC", text, SS_LEFT, 10, 10, 70, 60, -1);
  HWND single = Make("STATIC", text, SS_LEFTNOWORDWRAP, 100, 10, 70, 60, -1);
  EXPECT_EQ(Text(wrapped), text);
  // Counts the rows, of the 60 a control covers, that hold at least one pure black pixel.
  auto inkRows = [this](int left) {
    int rows = 0;
    for (int y = 10; y < 70; ++y) {
      bool ink = false;
      for (int x = left; x < left + 70; ++x) ink |= Pixel(x, y) == 0x000000;
      rows += ink;
    }
    return rows;
  };
  const int oneLine = inkRows(100);
  EXPECT_GT(oneLine, 5);
  EXPECT_GT(inkRows(10), 2 * oneLine);
  SendMessage(single, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
  Pump();
  EXPECT_EQ(inkRows(100), 0);
}

// "&" underlines the letter after it, below the text's baseline, unless
// SS_NOPREFIX, which shows the "&" itself.
TEST_F(StaticTest, PrefixUnderlinesTheLetterAfterIt) {
  // No letter of the word reaches below the baseline, so its lowest ink is the baseline unless an
  // underline is drawn.
  Make("STATIC", "Underlined", SS_LEFT, 10, 10, 150, 30, -1);
  Make("STATIC", "&Underlined", SS_LEFT, 10, 50, 150, 30, -1);
  Make("STATIC", "&Underlined", SS_LEFT | SS_NOPREFIX, 10, 90, 150, 30, -1);
  // The start values lie outside the scanned columns and rows, so the first black pixel replaces
  // them. Bottom counts from the control's own top, which lets controls at different heights be
  // compared.
  struct Ink {
    int Left = 1000, Right = -1, Bottom = -1;
  };
  auto ink = [this](int top) {
    Ink i;
    for (int y = top; y < top + 30; ++y) {
      for (int x = 10; x < 160; ++x) {
        if (Pixel(x, y) != 0x000000) continue;
        i.Left = std::min(i.Left, x);
        i.Right = std::max(i.Right, x);
        i.Bottom = std::max(i.Bottom, y - top);
      }
    }
    return i;
  };
  const Ink plain = ink(10), prefixed = ink(50), shown = ink(90);
  EXPECT_GT(prefixed.Bottom, plain.Bottom);  // the underline
  EXPECT_EQ(prefixed.Right, plain.Right);    // the "&" takes no room
  EXPECT_GT(shown.Right, plain.Right);       // the "&" drawn
  EXPECT_EQ(shown.Bottom, plain.Bottom);
}

}  // namespace
}  // namespace controltest
