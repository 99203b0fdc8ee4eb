/*
 * Draws text into memory bitmaps and through a window DC, then judges it by reading pixels and
 * metrics back instead of comparing with stored images. TextTest gives each test a small bitmap
 * selected into a memory DC, and Utf8TextTest adds a wider one for whole strings. Expected values
 * mostly come from the same text code: measured extents locate the cell to inspect, and a string
 * must look like its characters drawn singly. The last test stands apart, running in a child
 * process whose fontconfig setup offers no fonts.
 */
#include "tests/platform/gdi/GdiFixture.h"
#include "tests/support/TestSupport.h"

#include <cstdlib>
#include <fontconfig/fontconfig.h>
#include <string>
#include <vector>

#include "platform/kernel/Utf8.h"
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
  // The picture has one letter per pixel with '/' between rows, so '/' is dropped: it is a
  // separator, not a colour. What is left shows at once whether a blended shade crept in.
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
  // Loose bounds, more than 4 and fewer than 12 pixels a letter on average, so the check does not
  // hang on one font's exact widths.
  EXPECT_GT(LOWORD(extent), 5 * 4);
  EXPECT_LT(LOWORD(extent), 5 * 12);
  SIZE size;
  EXPECT_TRUE(GetTextExtentPoint(Dc, "Hello", 5, &size));
  EXPECT_EQ(size, (SIZE{LOWORD(extent), HIWORD(extent)}));
  // Only the low word, the width, is checked; the height given for empty text is left open.
  EXPECT_EQ(GetTextExtent(Dc, "", 0) & 0xFFFF, 0u);
}

// A negative height asks for the character height without internal leading, a positive one for the
// whole cell. With -20 and an internal leading of 3, tmHeight must be 23; with 20 it must be 20
// whatever the leading. The unknown face must keep the rule too, so a substitute font has to be
// scaled in the same way.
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
    // The old font goes back first, since a font should not be deleted while a DC has it selected.
    SelectObject(Dc, old);
    DeleteObject(font);
  }
}

TEST_F(TextTest, OpaqueTextFillsItsCellTransparentTextDoesNot) {
  const char* text = "Text";
  SIZE size;
  GetTextExtentPoint(Dc, text, 4, &size);
  // Text starts at x = 1, so a width of at most 57 ends the cell before x = 58 and leaves blue
  // columns on its right. Without that margin, drawing past the right edge could go unseen.
  ASSERT_LT(size.cx, 58);
  for (int mode : {OPAQUE, TRANSPARENT}) {
    // Blue is neither the text nor the background colour, so any pixel that is no longer blue was
    // drawn by TextOut.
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
        // Opaque mode must overwrite each pixel of the cell. Transparent mode may leave blue
        // inside, so there only the outside is checked.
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
  // The bitmap still holds the black glyphs of the transparent pass. Black is absent from the
  // expected set because the opaque cell, at the same place and size, must cover them completely.
  EXPECT_EQ(Colours(), (std::set<char>{'B', 'R', 'g'}));
}

TEST_F(TextTest, TextInAWindowStaysInsideIt) {
  // A 20x6 client area at (1, 2), text from just above its top.
  Windows[Window(1)] = FakeWindow{POINT{1, 2}, {RECT{1, 2, 16, 8}}};
  HDC dc = CreateDisplayDC(Window(1), true);
  HDC screen = CreateDisplayDC(nullptr, false);
  Fill(screen, RECT{0, 0, SCREEN_WIDTH, SCREEN_HEIGHT}, ColorOf('B'));
  // Client (5, -1) is screen (6, 1), one row above the window. The text is also too wide and too
  // tall for the window, so clipping is tried at the top, right and bottom at once.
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

  // DT_CALCRECT measures without drawing: the rectangle is updated and the text height returned,
  // so the bottom can start at 0.
  RECT calc{0, 0, 60, 0};
  EXPECT_EQ(DrawText(Dc, "&Test", -1, &calc, DT_CALCRECT | DT_SINGLELINE), tm.tmHeight);
  EXPECT_EQ(calc.right, word.cx);  // the "&" takes no room
  // Two pixels wider than one word, which is too narrow for a second, so each "Test" takes its own
  // line.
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
  // The bounds start inside out, so the first pixel that is not blue sets all four. Right and
  // bottom are exclusive, which makes 60 - right and 24 - bottom the far margins.
  int left = 60, right = 0, top = 24, bottom = 0;
  for (int y = 0; y < 24; ++y) {
    for (int x = 0; x < 60; ++x) {
      if (GetPixel(Dc, x, y) == ColorOf('B')) continue;
      left = std::min(left, x), right = std::max(right, x + 1);
      top = std::min(top, y), bottom = std::max(bottom, y + 1);
    }
  }
  // One pixel of slack because an odd remainder cannot be halved: a 29-pixel word in 60 leaves 31,
  // split 15 and 16.
  EXPECT_NEAR(left, 60 - right, 1);
  EXPECT_NEAR(top, 24 - bottom, 1);

  // "&T" underlines the T: text colour below the baseline under it only.
  Fill(Dc, RECT{0, 0, 60, 24}, ColorOf('W'));
  RECT plain{0, 0, 60, 24};
  DrawText(Dc, "&Test", -1, &plain, DT_SINGLELINE);
  // No letter of "Test" reaches below the baseline, so black in this row can only be the
  // underline. Its length must suit the T alone, hence less than half the word.
  int underlined = 0;
  for (int x = 0; x < word.cx; ++x) {
    if (GetPixel(Dc, x, tm.tmAscent + 1) == ColorOf('.')) ++underlined;
  }
  EXPECT_GT(underlined, 3);
  EXPECT_LT(underlined, word.cx / 2);
}

// Text as UTF-8: each character is one glyph, a byte that is not UTF-8
// is drawn as U+FFFD, and characters the face lacks come from another font.
class Utf8TextTest : public TextTest {
 protected:
  // The picture of text drawn in black on white at (1, 2) of a wide bitmap.
  std::string Drawn(const std::string& text) {
    // Clearing first makes each picture depend on its own text only, so two results can be
    // compared as strings.
    Fill(Wide, RECT{0, 0, 320, 24}, ColorOf('W'));
    SetBkMode(WideDc, TRANSPARENT);
    // The length passed is in bytes, not characters, here and in the extent calls.
    TextOut(WideDc, 1, 2, text.data(), static_cast<int>(text.size()));
    return PictureOf(WideBitmap);
  }
  // The same characters drawn one TextOut each, the pen moved on by each
  // one's own extent.
  std::string DrawnOneByOne(const std::vector<std::string>& characters) {
    Fill(Wide, RECT{0, 0, 320, 24}, ColorOf('W'));
    SetBkMode(WideDc, TRANSPARENT);
    int x = 1;
    // This equals Drawn only if a string is laid out character by character with the same advances
    // that GetTextExtent reports.
    for (const std::string& c : characters) {
      TextOut(WideDc, x, 2, c.data(), static_cast<int>(c.size()));
      x += LOWORD(GetTextExtent(WideDc, c.data(), static_cast<int>(c.size())));
    }
    return PictureOf(WideBitmap);
  }
  int Width(const std::string& text) {
    return LOWORD(GetTextExtent(WideDc, text.data(), static_cast<int>(text.size())));
  }
  void SetUp() override {
    TextTest::SetUp();
    WideBitmap = CreateCompatibleBitmap(nullptr, 320, 24);
    WideDc = MemoryDC(WideBitmap);
    // The same DC under a second name: fills through Wide and text through WideDc reach the same
    // bitmap.
    Wide = WideDc;
  }
  HBITMAP WideBitmap = nullptr;
  HDC WideDc = nullptr;
  HDC Wide = nullptr;
};

TEST_F(Utf8TextTest, EachCharacterIsOneGlyph) {
  const std::vector<std::vector<std::string>> texts = {
      {"F", "e", "r", "i", "e", "n", " ", "K", "\xC3\xBC", "s", "t", "e", " ", "\xE2\x80\x93", " ",
       "M", "\xC3\xB6", "w", "e", " ", "\xC3\xBC", "b", "e", "r", " ", "D", "\xC3\xBC", "n", "e"},
      {"C", "a", "f", "\xC3\xA9", " ", "g", "r", "o", "\xC3\x9F"},
      {"\xCE\xA9", "\xCE\xBC", "\xD0\x96", "\xD1\x8F"},  // Greek and Cyrillic
  };
  for (const auto& characters : texts) {
    std::string text;
    for (const std::string& c : characters) text += c;
    EXPECT_EQ(Drawn(text), DrawnOneByOne(characters)) << text;
  }
  // "ü" is u with its dots: the rows from the x-height down are u's, and
  // it is one glyph as wide as u, not two of the bytes it is made of.
  EXPECT_EQ(Width("\xC3\xBC"), Width("u"));
  EXPECT_NE(Drawn("\xC3\xBC"), Drawn("u"));
  const std::string u = Drawn("u"), uUmlaut = Drawn("\xC3\xBC");
  TEXTMETRIC tm;
  GetTextMetrics(WideDc, &tm);
  const std::size_t row = 321;  // 320 letters and the '/'
  const std::size_t baseline = static_cast<std::size_t>(2 + tm.tmAscent);
  // With an ascent of 13 the baseline is row 2 + 13 = 15 and this is row 15 - 6 = 9. Rows 9 to 14
  // are then compared, starting 9 * 321 letters into the picture, below the dots.
  const std::size_t xHeightRow = baseline - static_cast<std::size_t>(tm.tmAscent) / 2;
  EXPECT_EQ(u.substr(xHeightRow * row, (baseline - xHeightRow) * row),
            uUmlaut.substr(xHeightRow * row, (baseline - xHeightRow) * row));
}

TEST_F(Utf8TextTest, BytesThatAreNotUtf8DrawTheReplacementCharacter) {
  const std::string replacement = "\xEF\xBF\xBD";
  // A broken sequence costs one replacement and keeps what follows: after a lone C3 the "s" is
  // still drawn. Stray continuation bytes count one each, and C0, which never starts a valid
  // character, does not swallow the AF after it. The literal is split before "b" because a hex
  // escape would take that letter as another digit.
  const struct {
    std::string Bad;
    std::string Shown;
  } cases[] = {
      {"Caf\xE9", "Caf" + replacement},
      {"K\xC3" "ste", "K" + replacement + "ste"},
      {"a\x80\x80" "b", "a" + replacement + replacement + "b"},
      {"\xC0\xAF", replacement + replacement},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Drawn(c.Bad), Drawn(c.Shown)) << c.Shown;
    EXPECT_EQ(Width(c.Bad), Width(c.Shown)) << c.Shown;
  }
  // Guards the comparisons above, which would also hold if the replacement character drew nothing.
  EXPECT_NE(Drawn(replacement), Drawn(""));
}

TEST_F(Utf8TextTest, CharactersTheFaceLacksComeFromAnotherFont) {
  // A snowman and a CJK character: Liberation Sans has neither.
  for (const std::string character : {"\xE2\x98\x83", "\xE4\xB8\xAD"}) {
    // Asks fontconfig directly, with a configuration loaded just for this, whether any font covers
    // the character. That tells a machine without such a font from a failing fallback. Everything
    // is released before the result is tested, so the continue below leaks nothing.
    FcCharSet* chars = FcCharSetCreate();
    FcCharSetAddChar(chars, utf8::DecodeAt(character, 0).Code);
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddCharSet(pattern, FC_CHARSET, chars);
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, nullptr);
    FcConfig* config = FcInitLoadConfigAndFonts();
    FcFontSet* fonts = FcFontList(config, pattern, objects);
    const bool installed = fonts && fonts->nfont > 0;
    if (fonts) FcFontSetDestroy(fonts);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    FcCharSetDestroy(chars);
    FcConfigDestroy(config);
    if (!installed) {
      ADD_FAILURE() << "no installed font has " << character << " (fonts-dejavu-core, fonts-droid-fallback)";
      continue;
    }
    EXPECT_NE(Drawn(character), Drawn("\xEF\xBF\xBD")) << character;
    EXPECT_NE(Drawn(character), Drawn("")) << character;
    // The letter after the borrowed glyph must land where that glyph's own extent puts it, so
    // drawing and measuring have to use the same fallback font.
    EXPECT_EQ(Drawn("a" + character + "b"), DrawnOneByOne({"a", character, "b"})) << character;
  }
}

TEST_F(Utf8TextTest, DrawTextUnderlinesAWholeCharacterAndWrapsBetweenWords) {
  TEXTMETRIC tm;
  GetTextMetrics(WideDc, &tm);
  Fill(Wide, RECT{0, 0, 320, 24}, ColorOf('W'));
  RECT box{0, 0, 320, 24};
  DrawText(WideDc, "&\xC3\x9C" "ber", -1, &box, DT_SINGLELINE);
  int underlined = 0;
  for (int x = 0; x < 320; ++x) {
    if (GetPixel(WideDc, x, tm.tmAscent + 1) == ColorOf('.')) ++underlined;
  }
  // The character after "&" is two bytes long, and the line must span its full width. Nothing in
  // "Über" reaches below the baseline to add to the count.
  EXPECT_EQ(underlined, Width("\xC3\x9C"));
  RECT wrapped{0, 0, Width("M\xC3\xB6we") + 2, 0};
  EXPECT_EQ(DrawText(WideDc, "M\xC3\xB6we \xC3\xBC" "ber D\xC3\xBCne", -1, &wrapped,
                     DT_CALCRECT | DT_WORDBREAK),
            3 * tm.tmHeight);
}

TEST(TextWithoutFonts, FailsGracefullyAndReportsOnce) {
  // This style runs the test program afresh for the child, so fonts loaded by earlier tests are
  // not inherited and the variable is set before fontconfig is first used.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  testsupport::TempDir dir;
  const std::string config = dir.File("fonts.conf");
  // A valid configuration that names no font directory. Both TextOut calls must fail, yet metrics
  // and extents still answer with a 16-pixel height and one average width per character. The
  // pattern is anchored at both ends, so a second message from the second TextOut would fail the
  // test.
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
