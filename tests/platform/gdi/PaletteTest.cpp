#include "tests/platform/gdi/GdiFixture.h"

namespace {

using namespace gditest;

// A logical palette in a buffer, built as the program builds its own.
HPALETTE MakePalette(const std::vector<COLORREF>& colours) {
  std::vector<BYTE> buffer(4 + 4 * std::max<std::size_t>(colours.size(), 1));
  auto* log = reinterpret_cast<LOGPALETTE*>(buffer.data());
  log->palVersion = 0x300;
  log->palNumEntries = static_cast<WORD>(colours.size());
  for (std::size_t i = 0; i < colours.size(); ++i) {
    buffer[4 + 4 * i] = GetRValue(colours[i]);
    buffer[5 + 4 * i] = GetGValue(colours[i]);
    buffer[6 + 4 * i] = GetBValue(colours[i]);
    buffer[7 + 4 * i] = PC_NOCOLLAPSE;
  }
  return CreatePalette(log);
}

class PaletteTest : public GdiTest {
 protected:
  void SetUp() override {
    GdiTest::SetUp();
    Palette = MakePalette({RGB(0, 0, 0), RGB(255, 0, 0), RGB(250, 0, 0), RGB(255, 0, 0),
                           RGB(0, 0, 255), RGB(255, 255, 255)});
  }
  HPALETTE Palette = nullptr;
};

TEST_F(PaletteTest, NearestIndexBySquaredDistanceFirstOfEquals) {
  const struct {
    COLORREF Color;
    UINT Index;
  } cases[] = {
      {RGB(255, 0, 0), 1},     {RGB(253, 0, 0), 1},       {RGB(252, 0, 0), 2},
      {RGB(10, 10, 10), 0},    {RGB(200, 200, 200), 5},   {RGB(0, 0, 140), 4},
      {RGB(128, 0, 128), 2},   {PALETTEINDEX(3), 0},      {PALETTERGB(0, 0, 250), 4},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GetNearestPaletteIndex(Palette, c.Color), c.Index) << std::hex << c.Color;
  }
}

TEST_F(PaletteTest, PaletteIndexBrushesUseTheDCsPalette) {
  HBITMAP bitmap = BitmapOf("WWWW");
  HDC dc = MemoryDC(bitmap);
  // Before any palette is selected the DC has the default one, whose
  // entries 7 and 12 are light and dark gray.
  Fill(dc, RECT{0, 0, 1, 1}, PALETTEINDEX(7));
  Fill(dc, RECT{1, 0, 2, 1}, PALETTEINDEX(12));
  EXPECT_EQ(PictureOf(bitmap), "gdWW");

  HPALETTE old = SelectPalette(dc, Palette, FALSE);
  EXPECT_EQ(old, GetStockObject(DEFAULT_PALETTE));
  EXPECT_EQ(UnrealizeObject(Palette), TRUE);
  EXPECT_EQ(RealizePalette(dc), 6u);
  HBRUSH blue = CreateSolidBrush(PALETTEINDEX(4));
  RECT all{0, 0, 4, 1};
  FillRect(dc, &all, blue);
  EXPECT_EQ(PictureOf(bitmap), "BBBB");
  Fill(dc, RECT{1, 0, 2, 1}, PALETTEINDEX(6));  // beyond: entry 0
  Fill(dc, RECT{2, 0, 3, 1}, PALETTERGB(255, 255, 0));
  EXPECT_EQ(PictureOf(bitmap), "B.YB");

  // The same brush paints through a window DC with the palette there.
  Windows[Window(1)] = FakeWindow{POINT{0, 0}, {RECT{0, 0, 4, 4}}};
  HDC window = CreateDisplayDC(Window(1), false);
  SelectPalette(window, Palette, FALSE);
  FillRect(window, &all, blue);
  EXPECT_EQ(ScreenPicture(RECT{0, 0, 5, 1}), "BBBB.");

  // The brush took the index, not a colour: another palette repaints it.
  HPALETTE other = MakePalette({RGB(0, 0, 0), RGB(0, 0, 0), RGB(0, 0, 0), RGB(0, 0, 0), RGB(0, 255, 0)});
  SelectPalette(window, other, FALSE);
  FillRect(window, &all, blue);
  EXPECT_EQ(ScreenPicture(RECT{0, 0, 5, 1}), "GGGG.");

  SelectPalette(window, old, FALSE);
  SelectPalette(dc, old, FALSE);
  ReleaseDisplayDC(window);
  DeleteObject(blue);
  DeleteObject(other);
}

TEST_F(PaletteTest, EntriesAndEmptyPalettes) {
  WORD count = 0;
  EXPECT_EQ(GetObject(Palette, sizeof count, &count), 2);
  EXPECT_EQ(count, 6);
  PALETTEENTRY entries[8];
  EXPECT_EQ(GetPaletteEntries(Palette, 4, 8, entries), 2u);
  EXPECT_EQ(entries[0].peBlue, 255);
  EXPECT_EQ(entries[0].peFlags, PC_NOCOLLAPSE);
  EXPECT_EQ(GetPaletteEntries(Palette, 0, 0, nullptr), 6u);

  // A 24-bit image builds a palette of no entries; it is made, selected,
  // realised and deleted like any other.
  HPALETTE empty = MakePalette({});
  ASSERT_NE(empty, nullptr);
  HBITMAP bitmap = BitmapOf("W");
  HDC dc = MemoryDC(bitmap);
  HPALETTE old = SelectPalette(dc, empty, FALSE);
  EXPECT_EQ(RealizePalette(dc), 0u);
  EXPECT_EQ(GetNearestPaletteIndex(empty, RGB(1, 2, 3)), CLR_INVALID);
  Fill(dc, RECT{0, 0, 1, 1}, PALETTEINDEX(0));
  EXPECT_EQ(PictureOf(bitmap), ".");
  SelectPalette(dc, old, FALSE);
  EXPECT_TRUE(DeleteObject(empty));
}

}  // namespace
