// The painted controls' pixels, drawn into a memory bitmap as the owner
// of an owner-drawn button would get them. Pictures: 'W' white, 'g' the
// grey pen (128), '.' light grey (192), '#' black, 'r' untouched (the red
// the bitmap starts with).
#include "maker/MakerState.h"
#include "maker/PaintedControl.h"

#include "platform/gdi/Gdi.h"
#include "tests/support/PlatformFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr COLORREF RED = RGB(255, 0, 0);

// Call Item once in a test: it overwrites dc_, bitmap_ and old_, and TearDown frees only what they
// hold at the end.
class PaintedControlTest : public testsupport::PlatformFixture {
 protected:
  void SetUp() override {
    PlatformFixture::SetUp();
    ResetGdi();
    ResetMakerState();
    // Made after both resets, so that neither can drop it; the painter takes its grey from this
    // shared record.
    TheMakerState.GrayPen = CreatePen(PS_SOLID, 0, RGB(128, 128, 128));
  }
  void TearDown() override {
    // A test that never called Item has no DC to free. The old bitmap goes back first, because GDI
    // does not delete a bitmap that is still selected into a DC.
    if (dc_) {
      SelectObject(dc_, old_);
      DeleteDC(dc_);
      DeleteObject(bitmap_);
    }
    // Deleted while the record still holds the handle, before the reset below.
    DeleteObject(TheMakerState.GrayPen);
    ResetMakerState();
    PlatformFixture::TearDown();
  }
  // An item of width x height on a red bitmap.
  DRAWITEMSTRUCT Item(int width, int height, UINT state = 0) {
    bitmap_ = CreateBitmap(width, height, 1, 32, nullptr);
    dc_ = CreateCompatibleDC(nullptr);
    old_ = SelectObject(dc_, bitmap_);
    // FillRect leaves out the right and bottom edges, so these bounds cover exactly the whole
    // bitmap.
    RECT all{0, 0, width, height};
    HBRUSH red = CreateSolidBrush(RED);
    FillRect(dc_, &all, red);
    DeleteObject(red);
    DRAWITEMSTRUCT item;
    item.CtlType = ODT_BUTTON;
    item.itemAction = ODA_DRAWENTIRE;
    item.itemState = state;
    item.hDC = dc_;
    item.rcItem = all;
    return item;
  }
  char At(int x, int y) {
    switch (GetPixel(dc_, x, y)) {
      case RGB(255, 255, 255): return 'W';
      case RGB(128, 128, 128): return 'g';
      case RGB(192, 192, 192): return '.';
      case RGB(0, 0, 0): return '#';
      case RED: return 'r';
      default: return '?';
    }
  }
  std::vector<std::string> Picture(int left, int top, int width, int height) {
    std::vector<std::string> rows;
    for (int y = top; y < top + height; ++y) {
      std::string row;
      for (int x = left; x < left + width; ++x) row += At(x, y);
      rows.push_back(row);
    }
    return rows;
  }

  PaintedControl painter{nullptr, 701};
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
};

TEST_F(PaintedControlTest, ACheckedBoxHasAWhiteTopLeftEdgeOnGreyAndATickTwoPixelsThick) {
  const DRAWITEMSTRUCT item = Item(100, 14);
  painter.DrawCheckBox(item, "", true);
  EXPECT_EQ(Picture(0, 0, 12, 12), (std::vector<std::string>{
                                       "WWWWWWWWWWWg",
                                       "W..........g",
                                       "W........#.g",
                                       "W.......##.g",
                                       "W......##..g",
                                       "W..#..##...g",
                                       "W.##.##....g",
                                       "W.####.....g",
                                       "W.###......g",
                                       "W.##.......g",
                                       "W..........g",
                                       "gggggggggggg",
                                   }));
  // The rest of the control is filled light grey.
  EXPECT_EQ(At(99, 13), '.');
  // Unchecked: the same box without the tick.
  painter.DrawCheckBox(item, "", false);
  // Drawn over the ticked box on the same bitmap, so this also shows that a redraw wipes the old
  // tick from the 10 x 10 inside.
  for (int y = 1; y < 11; ++y) EXPECT_EQ(Picture(1, y, 10, 1)[0], "..........") << y;
}

TEST_F(PaintedControlTest, AHeldDownBoxIsADoubleBlackSquareAndNothingElseIsDrawn) {
  const DRAWITEMSTRUCT item = Item(40, 14, ODS_SELECTED);
  painter.DrawCheckBox(item, "Caption", true);
  // The thirteenth row and column are read as well, to show that the square ends at 11 and leaves
  // the pixels beside it alone.
  EXPECT_EQ(Picture(0, 0, 13, 13), (std::vector<std::string>{
                                       "############r",
                                       "############r",
                                       "##........##r",
                                       "##........##r",
                                       "##........##r",
                                       "##........##r",
                                       "##........##r",
                                       "##........##r",
                                       "##........##r",
                                       "##........##r",
                                       "############r",
                                       "############r",
                                       "rrrrrrrrrrrrr",
                                   }));
  // The caption stays as it was last drawn: here, untouched red.
  for (int x = 13; x < 40; ++x) EXPECT_EQ(At(x, 5), 'r') << x;
}

TEST_F(PaintedControlTest, AGroupFramesTopEdgeIsBrokenUnderItsCaptionOnly) {
  const DRAWITEMSTRUCT item = Item(120, 40);
  painter.DrawGroupFrame(item, "");
  // Etched: grey at 0,6 .. right-2,bottom-2, white one pixel lower right.
  EXPECT_EQ(Picture(0, 5, 4, 4), (std::vector<std::string>{"....", "gggg", "gWWW", "gW.."}));
  // For 120 x 40 the grey corner is at 118, 38 and the white one at 119, 39.
  EXPECT_EQ(Picture(116, 36, 4, 4), (std::vector<std::string>{"..gW", "..gW", "gggW", "WWWW"}));
  std::string top = Picture(0, 6, 119, 1)[0];
  // The grey line runs from x = 0 to 118, which makes 119 pixels.
  EXPECT_EQ(top, std::string(119, 'g'));

  painter.DrawGroupFrame(item, "Caption");
  top = Picture(0, 6, 119, 1)[0];
  // Grey before the caption and after it; between, only the caption's
  // light-grey background and its black letters.
  EXPECT_EQ(top.substr(0, 5), "ggggg");
  SIZE extent;
  // Measured in the DC that was drawn into, so the expected gap follows the font instead of a
  // fixed number.
  GetTextExtentPoint(dc_, "Caption", 7, &extent);
  // With an empty extent the search for grey below would pass without testing anything.
  ASSERT_GT(extent.cx, 20);
  const std::string under = top.substr(5, static_cast<std::size_t>(extent.cx));
  EXPECT_EQ(under.find('g'), std::string::npos) << under;
  // With an extent of 40, for example, the caption takes x = 5 to 44 and the remaining 74 pixels
  // must be grey.
  EXPECT_EQ(top.substr(5 + static_cast<std::size_t>(extent.cx)),
            std::string(119 - 5 - static_cast<std::size_t>(extent.cx), 'g'));
  // The caption's letters are there.
  int black = 0;
  for (int y = 0; y < 14; ++y) {
    for (int x = 5; x < 5 + extent.cx; ++x) black += At(x, y) == '#';
  }
  // A loose lower bound, so the test does not depend on the exact letter shapes.
  EXPECT_GT(black, 20);
}

TEST_F(PaintedControlTest, TheLogoIsCopiedOneToOneOnLightGreyOrTheControlStaysLightGrey) {
  const DRAWITEMSTRUCT item = Item(20, 10);
  // No logo handle is set yet, so only the background is painted.
  painter.DrawLogo(item);
  EXPECT_EQ(Picture(0, 0, 20, 10), std::vector<std::string>(10, std::string(20, '.')));

  // A logo with a black first column and white elsewhere.
  TheMakerState.LogoBitmapHandle = CreateBitmap(335, 40, 1, 32, nullptr);
  HDC logoDc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(logoDc, TheMakerState.LogoBitmapHandle);
  // Starts at x = 1: column 0 keeps the new bitmap's initial black.
  RECT all{1, 0, 335, 40};
  FillRect(logoDc, &all, GetStockObject(WHITE_BRUSH));
  // A bitmap can be selected into only one DC at a time, so it is released before the painter
  // needs it.
  SelectObject(logoDc, old);
  DeleteDC(logoDc);
  painter.DrawLogo(item);
  // The logo is far larger than the 20 x 10 item. Exactly one black column shows that it is cut
  // off, not shrunk to fit.
  EXPECT_EQ(Picture(0, 0, 4, 2), (std::vector<std::string>{"#WWW", "#WWW"}));
  DeleteObject(TheMakerState.LogoBitmapHandle);
  TheMakerState.LogoBitmapHandle = nullptr;
}

}  // namespace
