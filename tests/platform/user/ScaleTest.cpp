// Dialogs at the UI scale: laid out and framed that many times as large,
// their text drawn by the font engine at that many times the height.
#include "platform/gdi/Gdi.h"
#include "platform/kernel/Clock.h"
#include "platform/user/Controls.h"
#include "platform/user/MessagePump.h"
#include "platform/user/Scale.h"
#include "platform/user/Window.h"
#include "platform/user/WindowDC.h"
#include "tests/platform/user/DialogFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int TEXT_ID = 100;
constexpr const char* TEXT = "Wavy Kites 8";
// 8 × 96 / 72 is 10.67, which rounds to 11.
constexpr int SANS_8_PIXELS = 11;  // 8 points at 96 dpi

class ScaleTest : public testsupport::DialogFixture {
 protected:
  // The dialog, painted, with a caption and one line of text in the sans face.
  HWND MakeDialog() {
    // The scale is applied when the dialog is created, so SetUiScale must come before this method
    // for the dialog to be larger. A test calls it once at each scale, registering the same
    // template name again.
    DialogTemplate t = Template("Scaled", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE,
                                {{TEXT_ID, "STATIC", SS_LEFT, TEXT, 4, 4, 120, 10}});
    t.FontName = "MS Sans Serif";
    t.FontPoints = 8;
    t.X = 10;
    t.Y = 10;
    t.Caption = "Scaled";
    RegisterDialogTemplate(t);
    HWND dialog = CreateDialog(nullptr, "Scaled", nullptr, nullptr);
    // The text must be on the screen before InkOnScreen reads it.
    PumpMessagesUntil(PlatformClock().Now(), {.ThroughEnd = true});
    return dialog;
  }
  static RECT ScreenRect(HWND window) {
    RECT r;
    GetWindowRect(window, &r);
    return r;
  }
  // Which pixels of r on the screen are black (the text's).
  static std::vector<bool> InkOnScreen(const RECT& r) {
    // One entry for each pixel, row by row from the top, so the pixel at (x, y) of the rectangle
    // is entry y * width + x. Only pure black counts, and the mask drops the byte above the
    // colour.
    std::vector<bool> ink;
    for (int y = r.top; y < r.bottom; ++y) {
      for (int x = r.left; x < r.right; ++x) ink.push_back((ScreenFramebuffer().Pixel(x, y) & 0xFFFFFF) == 0);
    }
    return ink;
  }
  // The same of text drawn with TextOut in a font of pixels height on white.
  static std::vector<bool> InkOfTextOut(int width, int height, int pixels) {
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    const RECT all{0, 0, width, height};
    FillRect(dc, &all, GetStockObject(WHITE_BRUSH));
    // A negative height asks for the height of the characters rather than of the whole line cell,
    // which is what a point size turned into pixels means.
    HFONT font = CreateFont(-pixels, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, VARIABLE_PITCH | FF_SWISS,
                            "MS Sans Serif");
    HGDIOBJ oldFont = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    TextOut(dc, 0, 0, TEXT, static_cast<int>(std::char_traits<char>::length(TEXT)));
    std::vector<bool> ink;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) ink.push_back(GetPixel(dc, x, y) == RGB(0, 0, 0));
    }
    // The old objects go back first, because a font or bitmap should not be deleted while it is
    // selected into a device context.
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
    DeleteObject(font);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return ink;
  }
};

TEST_F(ScaleTest, AtScaleTwoMetricsDialogUnitsAndFramesAreTwiceAsLarge) {
  // Everything at scale one is measured before SetUiScale, and the rectangles are copies, so they
  // outlast the first dialog.
  const int metrics[] = {SM_CYCAPTION, SM_CXBORDER, SM_CXDLGFRAME, SM_CXICON, SM_CXSIZE};
  std::vector<int> one;
  for (int m : metrics) one.push_back(GetSystemMetrics(m));
  HWND first = MakeDialog();
  const RECT dialogOne = ScreenRect(first);
  const RECT textOne = ScreenRect(GetDlgItem(first, TEXT_ID));
  DestroyWindow(first);

  SetUiScale(2);
  for (std::size_t i = 0; i < one.size(); ++i) EXPECT_EQ(GetSystemMetrics(metrics[i]), 2 * one[i]) << metrics[i];
  HWND dialog = MakeDialog();
  const RECT dialogTwo = ScreenRect(dialog);
  const RECT textTwo = ScreenRect(GetDlgItem(dialog, TEXT_ID));
  // Dialog units become whole pixels by rounding down, once at each scale.
  const auto twice = [](LONG small, LONG large) { return std::abs(large - 2 * small) <= 1; };
  // The tolerance of 1 is for the rounding: 10.75 becomes 10 at scale one and 21.5 becomes 21 at
  // scale two, one more than twice 10. The metrics above are whole numbers and must double
  // exactly.
  for (auto [a, b] : {std::pair{dialogOne, dialogTwo}, std::pair{textOne, textTwo}}) {
    EXPECT_TRUE(twice(a.left, b.left) && twice(a.top, b.top)) << b.left << "," << b.top;
    EXPECT_TRUE(twice(a.right, b.right) && twice(a.bottom, b.bottom)) << b.right << "," << b.bottom;
  }
}

TEST_F(ScaleTest, TextAtScaleTwoIsDrawnAtTwiceTheHeightNotAsDoubledPixels) {
  HWND first = MakeDialog();
  const RECT one = ScreenRect(GetDlgItem(first, TEXT_ID));
  const std::vector<bool> inkOne = InkOnScreen(one);
  DestroyWindow(first);

  SetUiScale(2);
  const RECT two = ScreenRect(GetDlgItem(MakeDialog(), TEXT_ID));
  const int width = two.right - two.left;
  const int height = two.bottom - two.top;
  const std::vector<bool> inkTwo = InkOnScreen(two);
  // Two blank pictures would also be equal, so there must be ink before the comparison means
  // anything.
  ASSERT_NE(std::count(inkTwo.begin(), inkTwo.end(), true), 0);
  // The reference is drawn at 22 pixels from the corner (0, 0) of a bitmap as large as the
  // control, so position, size and shape of the text must all match.
  EXPECT_EQ(inkTwo, InkOfTextOut(width, height, 2 * SANS_8_PIXELS));

  std::vector<bool> doubled;
  const int widthOne = one.right - one.left;
  // Builds what plain enlargement would show, each pixel of scale one repeated as a block of two
  // by two: (5, 3) here comes from (2, 1) there. The result has as many entries as inkTwo, so a
  // difference lies in the pixels and not in the length.
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) doubled.push_back(inkOne[static_cast<std::size_t>((y / 2) * widthOne + x / 2)]);
  }
  EXPECT_NE(inkTwo, doubled);
}

}  // namespace
