#include "tests/platform/gdi/GdiFixture.h"
#include "tests/support/TestSupport.h"

#include <cstdlib>
#include <set>

namespace {

using namespace gditest;

class TextTest : public GdiTest {
 protected:
  void SetUp() override {
    GdiTest::SetUp();
    Bitmap = CreateCompatibleBitmap(nullptr, 60, 24);
    Dc = MemoryDC(Bitmap);
  }
  std::set<char> Colours() const {
    const std::string picture = PictureOf(Bitmap);
    std::set<char> colours(picture.begin(), picture.end());
    colours.erase('/');
    return colours;
  }
  HBITMAP Bitmap = nullptr;
  HDC Dc = nullptr;
};

TEST_F(TextTest, SystemFontIsLikeTheVgaSystemFont) {
  TEXTMETRIC tm;
  ASSERT_TRUE(GetTextMetrics(Dc, &tm));
  EXPECT_NEAR(tm.tmHeight, 16, 1);
  EXPECT_NEAR(tm.tmAveCharWidth, 7, 1);
  EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
  EXPECT_GE(tm.tmWeight, FW_BOLD);
  const DWORD extent = GetTextExtent(Dc, "Hello", 5);
  EXPECT_EQ(HIWORD(extent), tm.tmHeight);
  EXPECT_GT(LOWORD(extent), 5 * 4);
  EXPECT_LT(LOWORD(extent), 5 * 12);
  SIZE size;
  EXPECT_TRUE(GetTextExtentPoint(Dc, "Hello", 5, &size));
  EXPECT_EQ(size, (SIZE{LOWORD(extent), HIWORD(extent)}));
  EXPECT_EQ(GetTextExtent(Dc, "", 0) & 0xFFFF, 0u);
}

TEST_F(TextTest, HeightsFollowTheSignRule) {
  const struct {
    const char* Face;
    int Height;
    int Weight;
  } fonts[] = {{"Arial", -20, FW_NORMAL}, {"Arial", 20, FW_NORMAL}, {"MS Sans Serif", -11, FW_BOLD},
               {"Helv", 13, FW_NORMAL},   {"Courier", -16, FW_NORMAL}, {"No Such Face", 18, FW_NORMAL}};
  for (const auto& f : fonts) {
    HFONT font = CreateFont(f.Height, 0, 0, 0, f.Weight, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, f.Face);
    HGDIOBJ old = SelectObject(Dc, font);
    TEXTMETRIC tm;
    GetTextMetrics(Dc, &tm);
    if (f.Height < 0) {
      EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, -f.Height) << f.Face;
    } else {
      EXPECT_EQ(tm.tmHeight, f.Height) << f.Face;
    }
    EXPECT_TRUE(TextOut(Dc, 0, 0, "Ag", 2)) << f.Face;
    SelectObject(Dc, old);
    DeleteObject(font);
  }
}

TEST_F(TextTest, OpaqueTextFillsItsCellTransparentTextDoesNot) {
  const char* text = "Text";
  SIZE size;
  GetTextExtentPoint(Dc, text, 4, &size);
  ASSERT_LT(size.cx, 58);
  for (int mode : {OPAQUE, TRANSPARENT}) {
    Fill(Dc, RECT{0, 0, 60, 24}, ColorOf('B'));
    SetBkMode(Dc, mode);
    ASSERT_TRUE(TextOut(Dc, 1, 2, text, 4));
    // Only text and background colours: no shades in between.
    EXPECT_EQ(Colours(), (mode == OPAQUE ? std::set<char>{'B', '.', 'W'} : std::set<char>{'B', '.'}));
    int outsideCell = 0;
    for (int y = 0; y < 24; ++y) {
      for (int x = 0; x < 60; ++x) {
        const bool inCell = x >= 1 && x < 1 + size.cx && y >= 2 && y < 2 + size.cy;
        const COLORREF c = GetPixel(Dc, x, y);
        if (!inCell && c != ColorOf('B')) ++outsideCell;
        if (inCell && mode == OPAQUE) {
          EXPECT_NE(c, ColorOf('B')) << x << "," << y;
        }
      }
    }
    EXPECT_EQ(outsideCell, 0) << mode;
  }
  // Text colour and background colour come from the DC.
  SetBkMode(Dc, OPAQUE);
  SetTextColor(Dc, ColorOf('R'));
  SetBkColor(Dc, ColorOf('g'));
  TextOut(Dc, 1, 2, text, 4);
  EXPECT_EQ(Colours(), (std::set<char>{'B', 'R', 'g'}));
}

TEST_F(TextTest, TextInAWindowStaysInsideIt) {
  // A 20x6 client area at (1, 2), text from just above its top.
  Windows[Window(1)] = FakeWindow{POINT{1, 2}, {RECT{1, 2, 16, 8}}};
  HDC dc = CreateDisplayDC(Window(1), true);
  HDC screen = CreateDisplayDC(nullptr, false);
  Fill(screen, RECT{0, 0, SCREEN_WIDTH, SCREEN_HEIGHT}, ColorOf('B'));
  EXPECT_TRUE(TextOut(dc, 5, -1, "Movement:", 9));
  for (int y = 0; y < SCREEN_HEIGHT; ++y) {
    for (int x = 0; x < SCREEN_WIDTH; ++x) {
      const bool inside = x >= 1 && x < 16 && y >= 2 && y < 8;
      if (!inside) {
        EXPECT_EQ(ScreenFramebuffer().Pixel(x, y), PixelOf(ColorOf('B'))) << x << "," << y;
      }
    }
  }
  EXPECT_EQ(ScreenFramebuffer().Pixel(6, 2), PixelOf(ColorOf('W')));  // the opaque cell
  ReleaseDisplayDC(dc);
  ReleaseDisplayDC(screen);
}

TEST_F(TextTest, DrawTextWrapsAlignsAndUnderlinesMnemonics) {
  TEXTMETRIC tm;
  GetTextMetrics(Dc, &tm);
  SIZE word;
  GetTextExtentPoint(Dc, "Test", 4, &word);

  RECT calc{0, 0, 60, 0};
  EXPECT_EQ(DrawText(Dc, "&Test", -1, &calc, DT_CALCRECT | DT_SINGLELINE), tm.tmHeight);
  EXPECT_EQ(calc.right, word.cx);  // the "&" takes no room
  RECT wrapped{0, 0, word.cx + 2, 0};
  EXPECT_EQ(DrawText(Dc, "Test Test Test", -1, &wrapped, DT_CALCRECT | DT_WORDBREAK), 3 * tm.tmHeight);
  RECT lines{0, 0, 60, 0};
  EXPECT_EQ(DrawText(Dc, "a\nb", -1, &lines, DT_CALCRECT), 2 * tm.tmHeight);
  // CR, LF and CR LF each end a line; two CRs leave a blank line between.
  for (const char* text : {"a\rb", "a\r\nb"}) {
    RECT r{0, 0, 200, 0};
    EXPECT_EQ(DrawText(Dc, text, -1, &r, DT_CALCRECT), 2 * tm.tmHeight) << text;
  }
  RECT blank{0, 0, 200, 0};
  EXPECT_EQ(DrawText(Dc, "a\r\rb", -1, &blank, DT_CALCRECT), 3 * tm.tmHeight);
  RECT one{0, 0, 200, 0};
  EXPECT_EQ(DrawText(Dc, "a\r\nb", -1, &one, DT_CALCRECT | DT_SINGLELINE), tm.tmHeight);

  // Centred: the white cell lies in the middle of the blue rectangle.
  Fill(Dc, RECT{0, 0, 60, 24}, ColorOf('B'));
  RECT box{0, 0, 60, 24};
  DrawText(Dc, "Test", 4, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  int left = 60, right = 0, top = 24, bottom = 0;
  for (int y = 0; y < 24; ++y) {
    for (int x = 0; x < 60; ++x) {
      if (GetPixel(Dc, x, y) == ColorOf('B')) continue;
      left = std::min(left, x), right = std::max(right, x + 1);
      top = std::min(top, y), bottom = std::max(bottom, y + 1);
    }
  }
  EXPECT_NEAR(left, 60 - right, 1);
  EXPECT_NEAR(top, 24 - bottom, 1);

  // "&T" underlines the T: text colour below the baseline under it only.
  Fill(Dc, RECT{0, 0, 60, 24}, ColorOf('W'));
  RECT plain{0, 0, 60, 24};
  DrawText(Dc, "&Test", -1, &plain, DT_SINGLELINE);
  int underlined = 0;
  for (int x = 0; x < word.cx; ++x) {
    if (GetPixel(Dc, x, tm.tmAscent + 1) == ColorOf('.')) ++underlined;
  }
  EXPECT_GT(underlined, 3);
  EXPECT_LT(underlined, word.cx / 2);
}

TEST(TextWithoutFonts, FailsGracefullyAndReportsOnce) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  testsupport::TempDir dir;
  const std::string config = dir.File("fonts.conf");
  testsupport::WriteText(config, "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n");
  // In a process of its own, so that fontconfig starts with this setup.
  EXPECT_EXIT(
      {
        setenv("FONTCONFIG_FILE", config.c_str(), 1);
        HBITMAP bitmap = CreateCompatibleBitmap(nullptr, 8, 8);
        HDC dc = CreateCompatibleDC(nullptr);
        SelectObject(dc, bitmap);
        TEXTMETRIC tm;
        const bool ok = !TextOut(dc, 0, 0, "x", 1) && !TextOut(dc, 0, 0, "y", 1) &&
                        GetTextMetrics(dc, &tm) && tm.tmHeight == 16 && tm.tmAveCharWidth > 0 &&
                        (GetTextExtent(dc, "ab", 2) & 0xFFFF) == 2u * tm.tmAveCharWidth;
        std::exit(ok ? 0 : 1);
      },
      testing::ExitedWithCode(0), "^gdi: TextOut: no font found\n$");
}

}  // namespace
