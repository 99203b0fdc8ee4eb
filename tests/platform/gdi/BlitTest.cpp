/*
 * Copies, stretches and fills small pictures and compares the result with strings, one letter a
 * pixel and '/' between rows. The memory tests go from a coloured source to a gray destination,
 * both made afresh for each test. The screen tests draw through display DCs, whose origin and
 * visible parts follow the Windows table, so changing an entry moves, hides or removes a window
 * under a live DC. One test also swaps the memory behind the screen while a DC is drawing to it.
 */
#include "tests/platform/gdi/GdiFixture.h"

namespace {

using namespace gditest;

// Gray is not among the source's colours, so a 'd' left in the destination can only be a pixel
// that no copy reached.
class BlitTest : public GdiTest {
 protected:
  // Source "RGBY/cWm." and a destination of the same size, all gray.
  void SetUp() override {
    GdiTest::SetUp();
    source_ = BitmapOf("RGBY/cWm.");
    dest_ = BitmapOf("dddd/dddd");
    SourceDC = MemoryDC(source_);
    DestDC = MemoryDC(dest_);
  }
  std::string Dest() const { return PictureOf(dest_); }

  HDC SourceDC = nullptr;
  HDC DestDC = nullptr;

 private:
  HBITMAP source_ = nullptr;
  HBITMAP dest_ = nullptr;
};

// Expected is the whole 4x2 destination, so a row also fails when pixels outside the copied part
// change.
struct BlitCase {
  const char* Name;
  int X, Y, Width, Height, SourceX, SourceY;
  const char* Expected;
};

TEST_F(BlitTest, BitBltClipsToSourceAndDestination) {
  // Clipping one side shifts the other with it. At (-1, -1) the destination's first pixel takes
  // source (1, 1), 'W'; with source x -1 the first column has no source pixel and stays gray.
  const BlitCase cases[] = {
      {"whole", 0, 0, 4, 2, 0, 0, "RGBY/cWm."},
      {"part", 1, 1, 2, 1, 1, 0, "dddd/dGBd"},
      {"past right and bottom", 2, 1, 4, 2, 0, 0, "dddd/ddRG"},
      {"before left and top", -1, -1, 4, 2, 0, 0, "Wm.d/dddd"},
      {"source before its left", 0, 0, 3, 2, -1, 0, "dRGd/dcWd"},
      {"source past its bottom", 0, 0, 4, 3, 0, 1, "cWm./dddd"},
      {"nothing", 0, 0, 0, 2, 0, 0, "dddd/dddd"},
  };
  for (const BlitCase& c : cases) {
    Fill(DestDC, RECT{0, 0, 4, 2}, ColorOf('d'));
    // The call succeeds even when clipping or a zero width leaves little or nothing to copy.
    EXPECT_TRUE(BitBlt(DestDC, c.X, c.Y, c.Width, c.Height, SourceDC, c.SourceX, c.SourceY, SRCCOPY));
    EXPECT_EQ(Dest(), c.Expected) << c.Name;
  }
}

// A negative extent runs back from its start, which is itself excluded: X 4 with Width -4 covers
// columns 3 down to 0. Source and destination signs combine, so two negatives cancel out.
struct StretchCase {
  const char* Name;
  int X, Y, Width, Height, SourceX, SourceY, SourceWidth, SourceHeight;
  const char* Expected;
};

TEST_F(BlitTest, StretchBltScalesAndMirrors) {
  // Scaling picks pixels and never blends them. In "halve" each 2x2 block gives its lower right
  // pixel, here 'W' and '.'. In the last row destination columns 0 and 1 map to source column 3,
  // while 2 and 3 map to column 4, outside the source, and stay gray.
  const StretchCase cases[] = {
      {"same size", 0, 0, 4, 2, 0, 0, 4, 2, "RGBY/cWm."},
      {"mirror by destination", 4, 0, -4, 2, 0, 0, 4, 2, "YBGR/.mWc"},
      {"mirror by source", 0, 0, 4, 2, 4, 0, -4, 2, "YBGR/.mWc"},
      {"flip", 0, 2, 4, -2, 0, 0, 4, 2, "cWm./RGBY"},
      {"turn", 4, 2, -4, -2, 0, 0, 4, 2, ".mWc/YBGR"},
      {"both negative: no mirror", 4, 2, -4, -2, 4, 2, -4, -2, "RGBY/cWm."},
      {"double", 0, 0, 4, 1, 0, 0, 2, 1, "RRGG/dddd"},
      {"halve", 0, 0, 2, 1, 0, 0, 4, 2, "W.dd/dddd"},
      {"one row taller", 0, 0, 1, 2, 1, 0, 1, 1, "Gddd/Gddd"},
      {"source partly outside", 0, 0, 4, 1, 2, 0, 4, 1, "BYdd/dddd"},
      {"scaled source partly outside", 0, 0, 4, 1, 3, 0, 2, 1, "YYdd/dddd"},
  };
  for (const StretchCase& c : cases) {
    Fill(DestDC, RECT{0, 0, 4, 2}, ColorOf('d'));
    EXPECT_TRUE(StretchBlt(DestDC, c.X, c.Y, c.Width, c.Height, SourceDC, c.SourceX, c.SourceY,
                           c.SourceWidth, c.SourceHeight, SRCCOPY));
    EXPECT_EQ(Dest(), c.Expected) << c.Name;
  }
}

TEST_F(BlitTest, OverlappingCopyReadsBeforeWriting) {
  HBITMAP bitmap = BitmapOf("RGBY/cWm./dddd");
  HDC dc = MemoryDC(bitmap);
  // A plain copy from the top down would read row 1 after overwriting it and repeat "RGBY" in row
  // 2.
  BitBlt(dc, 0, 1, 4, 2, dc, 0, 0, SRCCOPY);
  EXPECT_EQ(PictureOf(bitmap), "RGBY/RGBY/cWm.");
  // To the right the danger is within a row: copying from the left would smear the first pixel
  // along it.
  BitBlt(dc, 1, 0, 3, 3, dc, 0, 0, SRCCOPY);
  EXPECT_EQ(PictureOf(bitmap), "RRGB/RRGB/ccWm");
  // Up and to the left, source row 3 does not exist, so the last row keeps "ccWm".
  BitBlt(dc, 0, 0, 3, 3, dc, 1, 1, SRCCOPY);
  EXPECT_EQ(PictureOf(bitmap), "RGBB/cWmB/ccWm");
  // Mirrored and one row up: row 0 becomes row 1 reversed, and row 1 becomes row 2 reversed.
  StretchBlt(dc, 0, 0, 4, 2, dc, 4, 1, -4, 2, SRCCOPY);
  EXPECT_EQ(PictureOf(bitmap), "BmWc/mWcc/ccWm");
}

TEST_F(BlitTest, OperationsWithoutSource) {
  struct Case {
    DWORD Rop;
    const char* Expected;
  } cases[] = {
      {PATCOPY, "BBBB/BBBB"},
      {PATINVERT, "mc.W/GYRB"},
      {DSTINVERT, "cmYB/R.GW"},
      {BLACKNESS, "..../...."},
      {WHITENESS, "WWWW/WWWW"},
  };
  HBRUSH blue = CreateSolidBrush(ColorOf('B'));
  HGDIOBJ old = SelectObject(DestDC, blue);
  for (const Case& c : cases) {
    // Puts the source picture back first, since the inverting operations depend on what the
    // destination holds.
    BitBlt(DestDC, 0, 0, 4, 2, SourceDC, 0, 0, SRCCOPY);
    EXPECT_TRUE(PatBlt(DestDC, 0, 0, 4, 2, c.Rop));
    EXPECT_EQ(Dest(), c.Expected) << std::hex << c.Rop;
  }
  // PatBlt has no source, so an operation that needs one is refused.
  EXPECT_FALSE(PatBlt(DestDC, 0, 0, 4, 2, SRCCOPY));
  EXPECT_FALSE(BitBlt(DestDC, 0, 0, 4, 2, SourceDC, 0, 0, 0x00123456));
  // The brush must leave the DC before it is deleted.
  SelectObject(DestDC, old);
  DeleteObject(blue);
}

TEST_F(BlitTest, MonochromeTakesTheColoursOfTheDC) {
  // A row of four pixels fills half a byte but is padded to a 16-bit boundary, hence the second
  // byte here and the width of 2 bytes below.
  const BYTE bits[] = {0xA0, 0x00};  // white, black, white, black
  HBITMAP mono = CreateBitmap(4, 1, 1, 1, bits);
  HDC monoDC = MemoryDC(mono);
  SetTextColor(DestDC, ColorOf('R'));
  SetBkColor(DestDC, ColorOf('G'));
  // Set bits take the destination's background colour, green, and clear bits its text colour, red.
  BitBlt(DestDC, 0, 0, 4, 1, monoDC, 0, 0, SRCCOPY);
  EXPECT_EQ(Dest(), "GRGR/dddd");

  // Colour to monochrome: the source's background colour becomes white.
  SetBkColor(SourceDC, ColorOf('G'));
  BitBlt(monoDC, 0, 0, 4, 1, SourceDC, 0, 0, SRCCOPY);
  EXPECT_EQ(PictureOf(mono), ".W..");
  BITMAP info;
  GetObject(mono, sizeof info, &info);
  EXPECT_EQ(info.bmBitsPixel, 1);
  EXPECT_EQ(info.bmWidthBytes, 2);
}

TEST_F(BlitTest, WindowDrawingIsClippedToWhatShows) {
  // Window 1's client area is 6x4 at (2, 1); another window covers its
  // top right corner from (5, 1) to (8, 3).
  Windows[Window(1)] = FakeWindow{POINT{2, 1}, {RECT{2, 1, 5, 5}, RECT{5, 3, 8, 5}}};
  HDC dc = CreateDisplayDC(Window(1), true);
  Fill(dc, RECT{-5, -5, 20, 20}, ColorOf('R'));
  EXPECT_EQ(ScreenPicture(RECT{0, 0, 10, 6}),
            ".........."
            "/..RRR....."
            "/..RRR....."
            "/..RRRRRR.."
            "/..RRRRRR.."
            "/..........");
  // Reported rectangles may include the covered corner but must not reach outside the client area.
  std::vector<RECT> dirty = ScreenFramebuffer().TakeDirty();
  ASSERT_FALSE(dirty.empty());
  for (const RECT& r : dirty) {
    EXPECT_GE(r.left, 2);
    EXPECT_GE(r.top, 1);
    EXPECT_LE(r.right, 8);
    EXPECT_LE(r.bottom, 5);
  }

  // The window moves: the same DC now draws at its new place.
  Windows[Window(1)] = FakeWindow{POINT{10, 6}, {RECT{10, 6, 16, 10}}};
  Fill(dc, RECT{0, 0, 2, 1}, ColorOf('B'));
  EXPECT_EQ(ScreenPicture(RECT{9, 5, 13, 7}), "..../.BB.");

  // Hidden: nothing drawn, no failure. Gone: failure.
  Windows[Window(1)].Visible.clear();
  Fill(dc, RECT{0, 0, 6, 4}, ColorOf('G'));
  EXPECT_EQ(ScreenPicture(RECT{10, 6, 12, 7}), "BB");
  Windows.erase(Window(1));
  HBRUSH brush = GetStockObject(WHITE_BRUSH);
  RECT all{0, 0, 6, 4};
  // Called directly for its return value; the DC itself can still be released after its window is
  // gone.
  EXPECT_EQ(FillRect(dc, &all, brush), 0);
  EXPECT_TRUE(ReleaseDisplayDC(dc));
}

TEST_F(BlitTest, TheScreenDrawsIntoLentMemoryOfAnyStride) {
  // A display's surface, wider than the screen: the columns past its
  // width must never be written.
  Framebuffer& screen = ScreenFramebuffer();
  const int stride = screen.Width() + 3;
  HDC dc = CreateDisplayDC(nullptr, false);
  Fill(dc, RECT{0, 0, 2, 1}, ColorOf('G'));
  // The filler value marks every pixel, so a write into the three extra columns of a row shows up.
  std::vector<std::uint32_t> surface(static_cast<std::size_t>(stride) * screen.Height(), 0xABCDEFu);
  screen.UseMemory(surface.data(), stride);
  EXPECT_TRUE(screen.UsesLentMemory());
  EXPECT_EQ(surface[0], PixelOf(ColorOf('G'))) << "the content is carried over";

  // Overshoots the screen by one column on both sides, to tempt a write into the extra columns.
  Fill(dc, RECT{-1, 1, screen.Width() + 1, 3}, ColorOf('R'));
  EXPECT_EQ(ScreenPicture(RECT{0, 0, 3, 4}), "GG./RRR/RRR/...");
  for (int y = 0; y < screen.Height(); ++y) {
    for (int x = screen.Width(); x < stride; ++x) {
      ASSERT_EQ(surface[static_cast<std::size_t>(y) * stride + x], 0xABCDEFu) << x << "," << y;
    }
  }
  EXPECT_EQ(surface[static_cast<std::size_t>(2) * stride + 4], PixelOf(ColorOf('R')));
  // Read back through the screen (a copy to memory) as drawn.
  HBITMAP copy = BitmapOf("dd/dd");
  BitBlt(MemoryDC(copy), 0, 0, 2, 2, dc, 0, 0, SRCCOPY);
  EXPECT_EQ(PictureOf(copy), "GG/RR");

  // Given back before the surface goes: the content stays.
  screen.UseOwnMemory();
  EXPECT_FALSE(screen.UsesLentMemory());
  // Wiping the surface shows that the screen no longer reads from it.
  surface.assign(surface.size(), 0);
  EXPECT_EQ(ScreenPicture(RECT{0, 0, 3, 3}), "GG./RRR/RRR");
  EXPECT_TRUE(ReleaseDisplayDC(dc));
}

TEST_F(BlitTest, ScreenToMemoryAndBack) {
  // The whole-screen DC puts the source at (3, 2); window 2's client
  // area starts at (2, 2) and is covered from x = 4 on.
  HDC screen = CreateDisplayDC(nullptr, false);
  BitBlt(screen, 3, 2, 4, 2, SourceDC, 0, 0, SRCCOPY);
  Windows[Window(2)] = FakeWindow{POINT{2, 2}, {RECT{2, 2, 4, 4}}};
  HDC window = CreateDisplayDC(Window(2), true);
  // Reading gives the screen as it is, covered parts included.
  EXPECT_TRUE(BitBlt(DestDC, 0, 0, 4, 2, window, 0, 0, SRCCOPY));
  EXPECT_EQ(Dest(), ".RGB/.cWm");
  // Writing back through the window lands only where it shows.
  Fill(screen, RECT{0, 0, SCREEN_WIDTH, SCREEN_HEIGHT}, ColorOf('d'));
  EXPECT_TRUE(BitBlt(window, 0, 0, 4, 2, SourceDC, 0, 0, SRCCOPY));
  EXPECT_EQ(ScreenPicture(RECT{2, 2, 6, 4}), "RGdd/cWdd");
  // Mirrors within the two visible columns: "RG" over "cW" becomes "GR" over "Wc".
  EXPECT_TRUE(StretchBlt(window, 2, 0, -2, 2, SourceDC, 0, 0, 2, 2, SRCCOPY));
  EXPECT_EQ(ScreenPicture(RECT{2, 2, 6, 4}), "GRdd/Wcdd");
  ReleaseDisplayDC(window);
  ReleaseDisplayDC(screen);
}

}  // namespace
