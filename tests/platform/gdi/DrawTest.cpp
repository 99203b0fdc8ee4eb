/*
 * Draws rectangles, lines, pixels, frames and inversions into small memory bitmaps and compares
 * the whole picture after each step, so a stray pixel fails as surely as a missing one. The cases
 * pin down which edges belong to a shape: right and bottom are left out of rectangles, and the end
 * point is left out of lines. Cases in a table share one bitmap, which is filled white before
 * each. The last test gives coordinates near the limits of int, where a width computed plainly
 * would overflow.
 */
#include "tests/platform/gdi/GdiFixture.h"

#include <climits>

namespace {

using namespace gditest;

class DrawTest : public GdiTest {
 protected:
  // Drops the handles SelectObject returns, so a test that made its own pen must select another
  // before deleting it.
  void Use(HDC dc, HGDIOBJ pen, HGDIOBJ brush) {
    SelectObject(dc, pen);
    SelectObject(dc, brush);
  }
};

TEST_F(DrawTest, RectangleOutlinesWithThePenAndFillsWithTheBrush) {
  HPEN wide = CreatePen(PS_SOLID, 2, RGB(0, 0, 0));
  // Corners {1, 1, 5, 4} cover columns 1 to 4 and rows 1 to 3. With a null pen the fill stops one
  // column and one row earlier, at column 3 and row 2.
  const struct {
    const char* Name;
    HGDIOBJ Pen;
    HGDIOBJ Brush;
    RECT Corners;
    const char* Expected;
  } cases[] = {
      {"pen and brush", GetStockObject(BLACK_PEN), GetStockObject(LTGRAY_BRUSH), {1, 1, 5, 4},
       "WWWWWW/W....W/W.gg.W/W....W/WWWWWW"},
      {"corners given backwards", GetStockObject(BLACK_PEN), GetStockObject(LTGRAY_BRUSH), {5, 4, 1, 1},
       "WWWWWW/W....W/W.gg.W/W....W/WWWWWW"},
      {"null brush leaves the inside", GetStockObject(BLACK_PEN), GetStockObject(NULL_BRUSH), {1, 1, 5, 4},
       "WWWWWW/W....W/W.WW.W/W....W/WWWWWW"},
      {"null pen fills one smaller", GetStockObject(NULL_PEN), GetStockObject(LTGRAY_BRUSH), {1, 1, 5, 4},
       "WWWWWW/WgggWW/WgggWW/WWWWWW/WWWWWW"},
      {"one column wide", GetStockObject(BLACK_PEN), GetStockObject(LTGRAY_BRUSH), {0, 0, 1, 4},
       ".WWWWW/.WWWWW/.WWWWW/.WWWWW/WWWWWW"},
      {"two-pixel pen", wide, GetStockObject(LTGRAY_BRUSH), {0, 0, 6, 5},
       "....../....../..gg../....../......"},
  };
  HBITMAP bitmap = BitmapOf("WWWWWW/WWWWWW/WWWWWW/WWWWWW/WWWWWW");
  HDC dc = MemoryDC(bitmap);
  for (const auto& c : cases) {
    Fill(dc, RECT{0, 0, 6, 5}, ColorOf('W'));
    Use(dc, c.Pen, c.Brush);
    EXPECT_TRUE(Rectangle(dc, c.Corners.left, c.Corners.top, c.Corners.right, c.Corners.bottom));
    EXPECT_EQ(PictureOf(bitmap), c.Expected) << c.Name;
  }
  // Takes the wide pen out of the DC, as a selected pen is not deleted.
  Use(dc, GetStockObject(BLACK_PEN), GetStockObject(WHITE_BRUSH));
  DeleteObject(wide);
}

TEST_F(DrawTest, LinesLeaveOutTheirLastPoint) {
  // The painted check box's tick: a line through these points, two
  // pixels thick only if each segment stops short of its end.
  HBITMAP bitmap = CreateCompatibleBitmap(nullptr, 12, 12);
  HDC dc = MemoryDC(bitmap);
  Fill(dc, RECT{0, 0, 12, 12}, ColorOf('W'));
  // MoveTo returns the position before the move, packed in one DWORD; a new DC starts at (0, 0).
  EXPECT_EQ(MoveTo(dc, 2, 6), 0u);
  const POINT path[] = {{2, 9}, {3, 9}, {3, 5}, {3, 9}, {9, 3}, {9, 2}, {3, 8}};
  for (const POINT& p : path) EXPECT_TRUE(LineTo(dc, p.x, p.y));
  EXPECT_EQ(PictureOf(bitmap),
            "WWWWWWWWWWWW/WWWWWWWWWWWW/WWWWWWWWW.WW/WWWWWWWW..WW/WWWWWWW..WWW/WWW.WW..WWWW/"
            "WW..W..WWWWW/WW....WWWWWW/WW...WWWWWWW/WW..WWWWWWWW/WWWWWWWWWWWW/WWWWWWWWWWWW");
  // The position is the last end point, (3, 8), though LineTo left that point undrawn.
  EXPECT_EQ(MoveTo(dc, 0, 0), static_cast<DWORD>(MAKELPARAM(3, 8)));

  const struct {
    const char* Name;
    POINT From, To;
    const char* Expected;
  } lines[] = {
      {"right", {0, 0}, {3, 0}, "...W/WWWW/WWWW"},
      {"left", {3, 1}, {0, 1}, "WWWW/W.../WWWW"},
      {"down", {1, 0}, {1, 3}, "W.WW/W.WW/W.WW"},
      {"shallow", {0, 0}, {4, 2}, "..WW/WW../WWWW"},
      {"a point", {2, 2}, {2, 2}, "WWWW/WWWW/WWWW"},
  };
  HBITMAP small = BitmapOf("WWWW/WWWW/WWWW");
  HDC sdc = MemoryDC(small);
  for (const auto& l : lines) {
    Fill(sdc, RECT{0, 0, 4, 3}, ColorOf('W'));
    MoveToEx(sdc, l.From.x, l.From.y, nullptr);
    LineTo(sdc, l.To.x, l.To.y);
    EXPECT_EQ(PictureOf(small), l.Expected) << l.Name;
    // Even the line of no length, which draws nothing, sets the position.
    EXPECT_EQ(GetCurrentPosition(sdc), static_cast<DWORD>(MAKELPARAM(l.To.x, l.To.y)));
  }
  SelectObject(sdc, GetStockObject(NULL_PEN));
  Fill(sdc, RECT{0, 0, 4, 3}, ColorOf('W'));
  LineTo(sdc, 0, 0);
  EXPECT_EQ(PictureOf(small), "WWWW/WWWW/WWWW");
}

TEST_F(DrawTest, PixelsFramesAndInversion) {
  HBITMAP bitmap = BitmapOf("WWWW/WWWW/WWWW");
  HDC dc = MemoryDC(bitmap);
  EXPECT_EQ(SetPixel(dc, 1, 1, ColorOf('R')), ColorOf('R'));
  EXPECT_EQ(GetPixel(dc, 1, 1), ColorOf('R'));
  // Column 4 is the first one outside a bitmap four pixels wide.
  EXPECT_EQ(SetPixel(dc, 4, 0, ColorOf('R')), CLR_INVALID);
  EXPECT_EQ(GetPixel(dc, -1, 0), CLR_INVALID);
  RECT all{0, 0, 4, 3};
  FrameRect(dc, &all, GetStockObject(GRAY_BRUSH));
  EXPECT_EQ(PictureOf(bitmap), "dddd/dRWd/dddd");
  RECT middle{1, 1, 3, 2};
  // Inverting flips each colour channel: red becomes cyan and white becomes black.
  InvertRect(dc, &middle);
  EXPECT_EQ(PictureOf(bitmap), "dddd/dc.d/dddd");
}

TEST_F(DrawTest, HugeCoordinatesAreClippedNotWalked) {
  HBITMAP bitmap = BitmapOf("WWW/WWW");
  HDC dc = MemoryDC(bitmap);
  SelectObject(dc, GetStockObject(NULL_PEN));
  SelectObject(dc, GetStockObject(GRAY_BRUSH));
  // The true width is 2^32 - 1, more than an int can hold.
  EXPECT_TRUE(Rectangle(dc, INT_MIN, INT_MIN, INT_MAX, INT_MAX));
  EXPECT_EQ(PictureOf(bitmap), "ddd/ddd");
  SelectObject(dc, GetStockObject(BLACK_PEN));
  MoveTo(dc, INT_MIN, 1);
  EXPECT_TRUE(LineTo(dc, INT_MAX, 1));
  EXPECT_EQ(PictureOf(bitmap), "ddd/...");
  MoveTo(dc, -1000000000, -1000000000);
  // The exact diagonal meets the bitmap at (0, 0) and (1, 1). The second is already black, so only
  // the corner changes.
  EXPECT_TRUE(LineTo(dc, 1000000000, 1000000000));
  EXPECT_EQ(PictureOf(bitmap), ".dd/...");
  Fill(dc, RECT{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, ColorOf('B'));
  // The target runs from INT_MIN to just before -1, wholly left of the bitmap, so nothing may
  // change.
  EXPECT_TRUE(StretchBlt(dc, INT_MIN, 0, INT_MAX, 1, dc, 0, 0, 1, 1, SRCCOPY));
  EXPECT_EQ(PictureOf(bitmap), "BBB/BBB");
}

}  // namespace
