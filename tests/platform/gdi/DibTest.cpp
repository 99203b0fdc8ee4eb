// CreateDIBitmap over small inline DIBs. Every fixture lies in a vector of
// exactly its size, so a read past the data is caught by AddressSanitizer.
#include "tests/platform/gdi/DibFixture.h"
#include "tests/platform/gdi/GdiFixture.h"

#include <array>
#include <climits>
#include <cstdint>
#include <cstring>

namespace {

using namespace gditest;

// Info holds the header with its colour table or masks, and Bits the stored rows. Expected is
// written as PictureOf prints it, with '/' between rows, so its top row comes first even where the
// DIB stores the bottom row first.
struct DibCase {
  const char* Name;
  std::vector<BYTE> Info;
  std::vector<BYTE> Bits;
  const char* Expected;  // top row first
};

using DibTest = GdiTest;

// The 8-bit cases read their indices as 0 '.', 1 'W', 2 'R', 3 'G', 4 'B', 5 'Y', 6 'c', 7 'm'.
// Stored rows are padded to four bytes, and a positive height puts the bottom row first.
TEST_F(DibTest, PlainDepthsAndRowOrders) {
  // In the first case 0xA0 starts with the bits 101 and gives the bottom row "W.W", and 0x60
  // starts with 011 and gives the top row ".WW". In the 24-bit case the bytes 0, 0, 255 are blue,
  // green, red, so the first stored pixel is red. Where the data runs out, the pixels it doesn't
  // reach stay black. The core header has 12 bytes and 16-bit sizes, and its two colours follow it
  // directly.
  const DibCase cases[] = {
      {"1 bit, odd width, bottom-up", Info(3, 2, 1), {0xA0, 0, 0, 0, 0x60, 0, 0, 0}, ".WW/W.W"},
      {"4 bit, top-down", Info(3, -2, 4), {0x23, 0x40, 0, 0, 0x50, 0x10, 0, 0}, "RGB/Y.W"},
      {"8 bit, width 5 padded to 8", Info(5, 2, 8),
       {1, 2, 3, 4, 5, 0, 0, 0, 7, 6, 0, 1, 2, 0, 0, 0}, "mc.WR/WRGBY"},
      {"24 bit, width 2 padded to 8", Info(2, 2, 24),
       {0, 0, 255, 255, 0, 0, 0, 0, 0, 255, 255, 255, 255, 255, 0, 0}, "YW/RB"},
      {"16 bit, 5-5-5", Info(2, 1, 16), {0x00, 0x7C, 0xE0, 0x03}, "RG"},
      {"16 bit, 5-6-5 bit fields", Info(2, 1, 16, BI_BITFIELDS, 0, {0xF800, 0x07E0, 0x001F}),
       {0x00, 0xF8, 0xE0, 0x07}, "RG"},
      {"32 bit, top-down", Info(2, -1, 32), {255, 0, 0, 0, 255, 255, 0, 0}, "Bc"},
      {"index beyond the table is black", Info(2, 1, 8), {200, 2, 0, 0}, ".R"},
      {"data ends after the first row", Info(2, 2, 8), {2, 3, 0, 0}, "../RG"},
      {"data ends inside a row", Info(4, 1, 8), {2, 3}, "RG.."},
      {"huge biClrUsed reads the table it has", Info(2, 1, 8, BI_RGB, 0xFFFFFFFF), {1, 7, 0, 0}, "Wm"},
      {"core header with 3-byte colours", {12, 0, 0, 0, 2, 0, 1, 0, 1, 0, 8, 0, 0, 0, 255, 0, 255, 0},
       {0, 1, 0, 0}, "RG"},
  };
  // A null bitmap ends the test here, since there would be no picture to compare.
  for (const DibCase& c : cases) {
    HBITMAP bitmap = Make(c.Info, c.Bits);
    ASSERT_NE(bitmap, nullptr) << c.Name;
    EXPECT_EQ(PictureOf(bitmap), c.Expected) << c.Name;
    DeleteObject(bitmap);
  }
}

// Each bitmap goes through the copies while packed, then is drawn into. The order matters: once
// expanded, a bitmap no longer exercises the code that reads packed rows.
TEST_F(DibTest, WholePlainBitmapsStayPackedAndCopyTheirPixels) {
  struct Case {
    const char* Name;
    std::vector<BYTE> Info;
    std::vector<BYTE> Bits;
    const char* Expected;
    std::size_t Bytes;  // what the bitmap holds before anything draws into it
  };
  // Depths up to 8 bits are held as one byte a pixel and 24 bits as three, without the row
  // padding. The 5 by 2 bitmap therefore takes 10 bytes although its stored rows take 16, and the
  // 2 by 2 one of 24 bits takes 12.
  const Case cases[] = {
      {"1 bit", Info(3, 2, 1), {0xA0, 0, 0, 0, 0x60, 0, 0, 0}, ".WW/W.W", 6},
      {"4 bit, top-down", Info(3, -2, 4), {0x23, 0x40, 0, 0, 0x50, 0x10, 0, 0}, "RGB/Y.W", 6},
      {"8 bit", Info(5, 2, 8), {1, 2, 3, 4, 5, 0, 0, 0, 7, 6, 0, 1, 2, 0, 0, 0}, "mc.WR/WRGBY", 10},
      {"24 bit", Info(2, 2, 24), {0, 0, 255, 255, 0, 0, 0, 0, 0, 255, 255, 255, 255, 255, 0, 0}, "YW/RB", 12},
  };
  HDC screen = CreateDisplayDC(nullptr, false);
  for (const Case& c : cases) {
    HBITMAP bitmap = Make(c.Info, c.Bits);
    ASSERT_NE(bitmap, nullptr) << c.Name;
    EXPECT_EQ(GdiBitmapBytes(bitmap), c.Bytes) << c.Name;
    HDC memory = CreateCompatibleDC(screen);
    SelectObject(memory, bitmap);
    BITMAP info{};
    GetObject(bitmap, sizeof info, &info);
    // A plain copy, a copy cut by the screen's edge, and a mirrored one
    // twice the size: all read the packed rows.
    BitBlt(screen, 0, 0, info.bmWidth, info.bmHeight, memory, 0, 0, SRCCOPY);
    // The result is read from the framebuffer and not with PictureOf, because GetBitmapBits would
    // expand the bitmap and spoil the byte counts checked below.
    EXPECT_EQ(ScreenPicture({0, 0, info.bmWidth, info.bmHeight}), c.Expected) << c.Name;
    BitBlt(screen, -1, 0, info.bmWidth, info.bmHeight, memory, 0, 0, SRCCOPY);
    // Moved one pixel left, the picture loses its first column, so the screen's top row starts
    // with the second letter: "mc.WR" arrives as "c.WR".
    EXPECT_EQ(ScreenPicture({0, 0, info.bmWidth - 1, 1}), std::string(c.Expected).substr(1, info.bmWidth - 1))
        << c.Name;
    // A negative width runs leftwards from x = 2 * bmWidth, so the target covers columns 0 up to 2
    // * bmWidth - 1 in reverse. Only the top source row is read, and it fills rows 6 and 7, clear
    // of the earlier copies.
    StretchBlt(screen, 2 * info.bmWidth, 6, -2 * info.bmWidth, 2, memory, 0, 0, info.bmWidth, 1, SRCCOPY);
    std::string mirrored;
    // Walks the top row from right to left and doubles each letter, so "YW" becomes "WWYY".
    for (int x = info.bmWidth - 1; x >= 0; --x) mirrored += std::string(2, c.Expected[x]);
    EXPECT_EQ(ScreenPicture({0, 6, 2 * info.bmWidth, 7}), mirrored) << c.Name;
    EXPECT_EQ(GdiBitmapBytes(bitmap), c.Bytes) << c.Name << ": copies leave it packed";
    // Drawing into it expands it first.
    const RECT corner{0, 0, 1, 1};
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    FillRect(memory, &corner, blue);
    DeleteObject(blue);
    // Expanded bitmaps take four bytes a pixel: the 5 by 2 one grows from 10 to 40.
    EXPECT_EQ(GdiBitmapBytes(bitmap), static_cast<std::size_t>(info.bmWidth * info.bmHeight * 4)) << c.Name;
    // PictureOf may be used now that the bitmap is expanded. Only the corner pixel, the first
    // letter, may differ from the original picture.
    EXPECT_EQ(PictureOf(bitmap), "B" + std::string(c.Expected).substr(1)) << c.Name;
    // The DC goes first, because DeleteObject refuses a bitmap that is still selected.
    DeleteDC(memory);
    DeleteObject(bitmap);
  }
  ReleaseDisplayDC(screen);
}

// Bitmaps made again from the same DIB share its packed bytes: each must
// still show its own pixels whatever happens to the others or to the bits.
// (Copied to the screen to be read: reading a bitmap's bits expands it.)
TEST_F(DibTest, BitmapsMadeFromTheSameBitsKeepTheirOwnPixels) {
  struct Case {
    const char* Name;
    std::vector<BYTE> Info;
    std::vector<BYTE> Bits;
    const char* Expected;
    std::size_t Changed;  // a byte of Bits that turns the first pixel into...
    BYTE To;
    const char* ExpectedChanged;  // ...this picture
  };
  // With three pixels padded to four bytes and the bottom row first, byte 4 is the top row's first
  // pixel, and index 6 turns it from 'B' to 'c'. In the 24-bit case byte 0 is the blue part of a
  // red pixel, and 255 there makes it 'm'.
  const Case cases[] = {
      {"8 bit", Info(3, 2, 8), {1, 2, 3, 0, 4, 5, 0, 0}, "BY./WRG", 4, 6, "cY./WRG"},
      {"24 bit", Info(2, 1, 24), {0, 0, 255, 255, 0, 0, 0, 0}, "RB", 0, 255, "mB"},
  };
  HDC screen = CreateDisplayDC(nullptr, false);
  HDC memory = CreateCompatibleDC(screen);
  // Leaves the bitmap it showed selected in memory, so that bitmap can't be deleted until another
  // takes its place. It captures memory by reference and so follows the DC that replaces it at the
  // end of each case.
  const auto shown = [&](HBITMAP bitmap) {
    BITMAP info{};
    GetObject(bitmap, sizeof info, &info);
    SelectObject(memory, bitmap);
    BitBlt(screen, 0, 0, info.bmWidth, info.bmHeight, memory, 0, 0, SRCCOPY);
    return ScreenPicture({0, 0, info.bmWidth, info.bmHeight});
  };
  for (const Case& c : cases) {
    // A copy that can be changed below. Both bitmaps are made from the same contents, so they have
    // the same packed bytes to share.
    std::vector<BYTE> bits = c.Bits;
    const HBITMAP first = Make(c.Info, bits);
    const HBITMAP second = Make(c.Info, bits);
    ASSERT_NE(first, nullptr) << c.Name;
    ASSERT_NE(second, nullptr) << c.Name;
    EXPECT_EQ(shown(second), c.Expected) << c.Name;
    // Drawn into, the first expands alone.
    SelectObject(memory, first);
    const RECT corner{0, 0, 1, 1};
    HBRUSH white = CreateSolidBrush(ColorOf('W'));
    // This write must reach the first bitmap's own pixels alone. If it went into shared bytes, the
    // second would show a white corner as well.
    FillRect(memory, &corner, white);
    DeleteObject(white);
    EXPECT_EQ(shown(first), "W" + std::string(c.Expected).substr(1)) << c.Name;
    EXPECT_EQ(shown(second), c.Expected) << c.Name;
    // The same bits changed make a bitmap of the changed pixels.
    bits[c.Changed] = c.To;
    // The buffer is the same vector at the same address with one byte changed. Matching it by
    // address or size alone would wrongly give the earlier picture.
    const HBITMAP changed = Make(c.Info, bits);
    EXPECT_EQ(shown(changed), c.ExpectedChanged) << c.Name;
    // The second bitmap was made before the byte changed, so it must not follow the caller's
    // buffer.
    EXPECT_EQ(shown(second), c.Expected) << c.Name;
    // One made after the one it shares with went still shows its pixels.
    const HBITMAP third = Make(c.Info, bits);
    SelectObject(memory, first);
    // The third bitmap was made while this one was alive. The deletion has to succeed for the next
    // check to mean anything, so this bitmap must not be selected at this point.
    DeleteObject(changed);
    EXPECT_EQ(shown(third), c.ExpectedChanged) << c.Name;
    // Showing the third bitmap left it selected; putting the first back lets both others be
    // deleted.
    SelectObject(memory, first);
    for (HBITMAP b : {second, third}) DeleteObject(b);
    // The first bitmap is still selected, and deleting the DC releases it. The next case needs a
    // DC again, so a new one is made before the bitmap goes.
    DeleteDC(memory);
    memory = CreateCompatibleDC(screen);
    DeleteObject(first);
  }
  DeleteDC(memory);
  ReleaseDisplayDC(screen);
}

TEST_F(DibTest, APictureCopiedAgainAndAgainShowsItsOwnPixelsEveryTime) {
  // Copies of one packed bitmap in a row are served from pixels kept
  // expanded; copies that alternate, a bitmap drawn into and a bitmap
  // deleted must never show what was kept of another.
  HDC screen = CreateDisplayDC(nullptr, false);
  HBITMAP first = Make(Info(3, -2, 8), {1, 2, 3, 0, 4, 5, 6, 0});   // "WRG/BYc"
  HBITMAP second = Make(Info(3, -2, 8), {7, 6, 5, 0, 3, 2, 1, 0});  // "mcY/GRW"
  HDC memory = CreateCompatibleDC(screen);
  // Reads the same 3 by 2 corner of the screen wherever the copy was placed, so pixels that a
  // shifted copy doesn't cover show up from the copy before.
  auto copy = [&](HBITMAP bitmap, int x) {
    SelectObject(memory, bitmap);
    BitBlt(screen, x, 0, 3, 2, memory, 0, 0, SRCCOPY);
    return ScreenPicture({0, 0, 3, 2});
  };
  // The same bitmap is copied several times in a row, so that both the first copy and the repeated
  // ones are checked.
  for (int time = 0; time < 4; ++time) EXPECT_EQ(copy(first, 0), "WRG/BYc") << "copy " << time;
  // Shifted left by one, "WRG" covers two columns with "RG", and the third still holds the old
  // 'G', giving "RGG". The second row becomes "Ycc" in the same way.
  EXPECT_EQ(copy(first, -1), "RGG/Ycc") << "cut by the screen's edge: the last column is the copy before";
  // From here the two bitmaps alternate. They have the same size and depth, so only their pixels
  // tell them apart.
  EXPECT_EQ(copy(second, 0), "mcY/GRW");
  EXPECT_EQ(copy(first, 0), "WRG/BYc");
  EXPECT_EQ(copy(second, 0), "mcY/GRW");
  EXPECT_EQ(copy(second, 0), "mcY/GRW");
  EXPECT_EQ(copy(second, 0), "mcY/GRW");

  SelectObject(memory, second);
  const RECT corner{0, 0, 1, 1};
  HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
  // Kept pixels of this bitmap are out of date after this fill. The next copy must show 'B' in the
  // corner where 'm' was.
  FillRect(memory, &corner, blue);
  DeleteObject(blue);
  EXPECT_EQ(copy(second, 0), "BcY/GRW") << "drawn into after it was kept expanded";

  SelectObject(memory, first);
  // Two copies in a row bring the first bitmap back as the one most recently repeated, just before
  // it is deleted.
  copy(first, 0);
  copy(first, 0);
  // Deselects the first bitmap, as DeleteObject would otherwise refuse it and the case would not
  // be tested.
  SelectObject(memory, second);
  DeleteObject(first);
  // Has the same size and depth as the deleted bitmap, so pixels wrongly kept from that one would
  // fit it and show "WRG/BYc".
  HBITMAP third = Make(Info(3, -2, 8), {5, 5, 5, 0, 6, 6, 6, 0});  // "YYY/ccc"
  EXPECT_EQ(copy(third, 0), "YYY/ccc");
  EXPECT_EQ(copy(third, 0), "YYY/ccc");
  EXPECT_EQ(copy(third, 0), "YYY/ccc");
  DeleteDC(memory);
  DeleteObject(second);
  DeleteObject(third);
  ReleaseDisplayDC(screen);
}

TEST_F(DibTest, ALargePictureCopiedAgainAndAgainArrivesWholeAtEveryPlace) {
  // More bytes than half of any last cache believed: the copies that are
  // served from the expanded pixels go past the cache.
  constexpr int W = 2400;
  constexpr int H = 1800;
  // A row takes 2400 * 3 = 7200 bytes, already a multiple of four, so no padding is needed and a
  // pixel's offset is simply (y * W + x) * 3.
  std::vector<BYTE> bits(static_cast<std::size_t>(W) * 3 * H);
  // Blue and green repeat every 256 pixels, so the third byte mixes both coordinates to tell such
  // places apart: (0, 0) gives red 0, while (256, 0) gives 1792 >> 3 = 224.
  const auto colour = [](int x, int y) {
    return std::array<BYTE, 3>{static_cast<BYTE>(x), static_cast<BYTE>(y), static_cast<BYTE>((x * 7 + y * 13) >> 3)};
  };
  for (int y = 0; y < H; ++y) {
    for (int x = 0; x < W; ++x) {
      const auto c = colour(x, y);  // rows top-down, blue first
      std::copy(c.begin(), c.end(), bits.begin() + (static_cast<std::ptrdiff_t>(y) * W + x) * 3);
    }
  }
  HBITMAP picture = Make(Info(W, -H, 24), bits);
  ASSERT_NE(picture, nullptr);
  // One pixel larger each way than the picture, so it fits whole at each of the places below
  // without clipping.
  HBITMAP target = CreateBitmap(W + 1, H + 1, 1, 32, nullptr);
  HDC from = CreateCompatibleDC(nullptr);
  HDC to = CreateCompatibleDC(nullptr);
  SelectObject(from, picture);
  SelectObject(to, target);
  std::vector<std::uint32_t> shown(static_cast<std::size_t>(W + 1) * (H + 1));
  // Moving by one column shifts the destination by 4 bytes and moving by one row by 9604, so the
  // rows begin at differing alignments. The last two places repeat earlier ones.
  const POINT places[] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 0}, {1, 1}};
  for (const POINT& at : places) {
    BitBlt(to, at.x, at.y, W, H, from, 0, 0, SRCCOPY);
    // Reads the whole target back. A short count would leave old values in shown, so the byte
    // count is asserted before any pixel is compared.
    ASSERT_EQ(GetBitmapBits(target, static_cast<LONG>(shown.size() * 4), shown.data()),
              static_cast<LONG>(shown.size() * 4));
    for (int y = 0; y < H; ++y) {
      for (int x = 0; x < W; ++x) {
        const auto c = colour(x, y);
        // Pixels are 0x00RRGGBB while colour gives blue first, so its bytes go in from the low
        // end: (8, 0) is blue 8, green 0, red 7, or 0x070008.
        const std::uint32_t want = (static_cast<std::uint32_t>(c[2]) << 16) | (c[1] << 8) | c[0];
        // An assertion that stops at the first wrong pixel, since a misplaced copy could otherwise
        // report millions.
        ASSERT_EQ(shown[static_cast<std::size_t>(y + at.y) * (W + 1) + x + at.x], want)
            << x << "," << y << " copied to " << at.x << "," << at.y;
      }
    }
  }
  DeleteDC(from);
  DeleteDC(to);
  DeleteObject(picture);
  DeleteObject(target);
}

TEST_F(DibTest, NewBitmapsHoldNothingAndWholeCopiesOfFewColoursStayPacked) {
  HDC screen = CreateDisplayDC(nullptr, false);
  const int width = SCREEN_WIDTH;
  const int height = SCREEN_HEIGHT;
  // One byte for each of the 16 * 10 screen pixels, or 160; expanded bitmaps take four times that.
  const std::size_t whole = static_cast<std::size_t>(width) * height;
  const RECT all{0, 0, width, height};
  // The screen: a background with a few colours written on it.
  Fill(screen, all, ColorOf('B'));
  Fill(screen, RECT{1, 1, 3, 2}, ColorOf('Y'));
  Fill(screen, RECT{0, height - 1, 1, height}, ColorOf('W'));
  const std::string shown = ScreenPicture(all);

  HBITMAP copy = CreateCompatibleBitmap(screen, width, height);
  EXPECT_EQ(GdiBitmapBytes(copy), 0u) << "nothing drawn yet";
  HDC memory = MemoryDC(copy);
  // Copies two black pixels and leaves the third blue, which shows that the copy really drew
  // something and where it ended.
  BitBlt(screen, 0, 0, 2, 1, memory, 0, 0, SRCCOPY);
  EXPECT_EQ(ScreenPicture({0, 0, 3, 1}), "..B") << "a new bitmap is black";
  EXPECT_EQ(GdiBitmapBytes(copy), 0u) << "copying from it keeps it so";
  // Puts the two blackened pixels back to blue, so the screen matches shown again before it is
  // copied.
  Fill(screen, RECT{0, 0, 2, 1}, ColorOf('B'));

  ASSERT_TRUE(BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY));
  EXPECT_EQ(GdiBitmapBytes(copy), whole) << "one byte a pixel";
  // Covers the screen in another colour, so the copy back has to bring every pixel from the
  // bitmap.
  Fill(screen, all, ColorOf('G'));
  BitBlt(screen, 0, 0, width, height, memory, 0, 0, SRCCOPY);
  EXPECT_EQ(ScreenPicture(all), shown);
  // Source (1, 1) is the left of the two yellow pixels, so the first row reads "YYB" and the row
  // below is background.
  BitBlt(screen, 0, 0, 3, 2, memory, 1, 1, SRCCOPY);
  EXPECT_EQ(ScreenPicture({0, 0, 3, 2}), "YYB/BBB") << "a part of it";

  // Drawing into it expands it with the same pixels.
  Fill(memory, RECT{0, 0, 1, 1}, ColorOf('R'));
  // The one red pixel takes the bitmap from 160 bytes to 640.
  EXPECT_EQ(GdiBitmapBytes(copy), whole * 4);
  EXPECT_EQ(PictureOf(copy), "R" + shown.substr(1));

  // A copy that does not fill the bitmap is kept as pixels.
  HBITMAP offset = CreateCompatibleBitmap(screen, width, height);
  // Starts at x = 1, so column 0 isn't covered by the copy.
  BitBlt(MemoryDC(offset), 1, 0, width - 1, height, memory, 0, 0, SRCCOPY);
  EXPECT_EQ(GdiBitmapBytes(offset), whole * 4);

  // So is one of more than 256 colours.
  std::vector<std::uint32_t> ramp(300);
  // The bits from i << 8 differ for each i, which gives 300 distinct values, just enough for the
  // 20 by 15 bitmap. The last, 299, is 0x12B2B.
  for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<std::uint32_t>(i << 8 | (i & 0xFF));
  HBITMAP source = CreateBitmap(20, 15, 1, 32, ramp.data());
  HBITMAP many = CreateCompatibleBitmap(screen, 20, 15);
  HDC manyDc = MemoryDC(many);
  BitBlt(manyDc, 0, 0, 20, 15, MemoryDC(source), 0, 0, SRCCOPY);
  EXPECT_EQ(GdiBitmapBytes(many), 300u * 4u);
  std::vector<std::uint32_t> back(300);
  GetBitmapBits(many, 1200, back.data());
  EXPECT_EQ(back, ramp);

  // One of a single colour holds no pixels: copies out of it, whole, in
  // part or narrow, and drawing into it give that colour.
  Fill(screen, all, ColorOf('c'));
  HBITMAP plain = CreateCompatibleBitmap(screen, width, height);
  HDC plainDc = MemoryDC(plain);
  ASSERT_TRUE(BitBlt(plainDc, 0, 0, width, height, screen, 0, 0, SRCCOPY));
  // The same count as a bitmap never drawn into, so the count alone can't tell cyan from black;
  // the copies below do.
  EXPECT_EQ(GdiBitmapBytes(plain), 0u);
  Fill(screen, all, ColorOf('G'));
  // One copy is a single column and the other a single row, both from inside the bitmap. They
  // cross on the green screen at (1, 1).
  BitBlt(screen, 1, 0, 1, height, plainDc, 3, 0, SRCCOPY);
  BitBlt(screen, 0, 1, width, 1, plainDc, 0, 2, SRCCOPY);
  const std::string g(static_cast<std::size_t>(width), 'G');
  // Row 0 has the column's cyan at x = 1, row 1 is all cyan, and the remaining rows look like row
  // 0.
  std::string cross = "GcG" + g.substr(3) + "/" + std::string(static_cast<std::size_t>(width), 'c');
  for (int y = 2; y < height; ++y) cross += "/GcG" + g.substr(3);
  EXPECT_EQ(ScreenPicture(all), cross);
  // Drawing one pixel needs real pixels behind it: the rest must come out cyan, not black as in a
  // new bitmap.
  Fill(plainDc, RECT{0, 0, 1, 1}, ColorOf('R'));
  std::string drawn = "R" + std::string(static_cast<std::size_t>(width) - 1, 'c');
  for (int y = 1; y < height; ++y) drawn += "/" + std::string(static_cast<std::size_t>(width), 'c');
  EXPECT_EQ(PictureOf(plain), drawn);
  ReleaseDisplayDC(screen);
}

TEST_F(DibTest, WideRowsOf24BitsExpandAsStoredFromAnyColumn) {
  // Rows long enough to be expanded several pixels at a time, with a
  // tail, read from their start and from a column inside.
  constexpr int WIDTH = 13;
  std::vector<BYTE> bits;
  for (int y = 0; y < 2; ++y) {
    // Blue falls with x, red rises with x and green depends on the row, so a swapped channel, a
    // shifted column or a wrong row changes the value.
    for (int x = 0; x < WIDTH; ++x) bits.insert(bits.end(), {BYTE(255 - x), BYTE(y * 50), BYTE(x * 10)});
    bits.resize(bits.size() + 1);  // rows are padded to 40 bytes
  }
  HBITMAP bitmap = Make(Info(WIDTH, -2, 24), bits);
  ASSERT_NE(bitmap, nullptr);
  ASSERT_EQ(GdiBitmapBytes(bitmap), static_cast<std::size_t>(WIDTH * 2 * 3)) << "kept packed";
  HDC screen = CreateDisplayDC(nullptr, false);
  HDC memory = MemoryDC(bitmap);
  // Starting at column 3 begins 9 bytes into the row and leaves 10 pixels to copy instead of 13.
  for (int from : {0, 3}) {
    BitBlt(screen, 0, 0, WIDTH - from, 2, memory, from, 0, SRCCOPY);
    for (int y = 0; y < 2; ++y) {
      for (int x = 0; x < WIDTH - from; ++x) {
        const int source = x + from;
        ASSERT_EQ(GetPixel(screen, x, y), RGB(source * 10, y * 50, 255 - source)) << from << ": " << x << "," << y;
      }
    }
  }
  ReleaseDisplayDC(screen);
}

// A count and a value make a run. A zero count introduces an escape: 0 ends the row, 1 ends the
// bitmap, 2 moves right and up by the next two bytes, and a larger number gives that many literal
// pixels, padded to an even number of bytes.
TEST_F(DibTest, RunLengthEncoded) {
  // In the first case 3,2 and 1,3 fill the bottom row with "RRRG", 0,0 moves up, and 4,1 gives
  // "WWWW". In RLE4 the two halves of a byte alternate, so 4,0x23 is "RGRG". Five literal pixels
  // take three bytes and one of padding, and the fifth is cut at the row's end. Truncated data
  // keeps the pixels read so far.
  const DibCase cases[] = {
      {"RLE8 runs and end of line", Info(4, 2, 8, BI_RLE8), {3, 2, 1, 3, 0, 0, 4, 1, 0, 1}, "WWWW/RRRG"},
      {"RLE8 absolute run, padded", Info(4, 2, 8, BI_RLE8), {0, 3, 4, 5, 6, 0, 1, 7, 0, 1}, "..../BYcm"},
      {"RLE8 delta", Info(4, 2, 8, BI_RLE8), {0, 2, 1, 1, 2, 2, 0, 1}, ".RR./...."},
      {"RLE8 early end of line", Info(4, 2, 8, BI_RLE8), {1, 2, 0, 0, 1, 3, 0, 1}, "G.../R..."},
      {"RLE8 run past the row is cut", Info(4, 2, 8, BI_RLE8), {6, 2, 1, 3, 0, 1}, "..../RRRR"},
      {"RLE8 absolute past the row is cut", Info(4, 2, 8, BI_RLE8), {0, 6, 1, 2, 3, 4, 5, 6, 1, 7, 0, 1},
       "..../WRGB"},
      {"RLE8 truncated absolute run", Info(4, 2, 8, BI_RLE8), {0, 4, 2, 3}, "..../RG.."},
      {"RLE8 truncated delta", Info(4, 2, 8, BI_RLE8), {1, 2, 0, 2, 1}, "..../R..."},
      {"RLE8 without end of bitmap", Info(4, 2, 8, BI_RLE8), {2, 2}, "..../RR.."},
      {"RLE8 delta past the bottom stops", Info(4, 2, 8, BI_RLE8), {0, 2, 0, 5, 1, 2, 0, 1}, "..../...."},
      {"RLE8 top-down", Info(4, -2, 8, BI_RLE8), {4, 2, 0, 0, 4, 3, 0, 1}, "RRRR/GGGG"},
      {"RLE4 runs alternate", Info(4, 2, 4, BI_RLE4), {4, 0x23, 0, 0, 3, 0x45, 0, 1}, "BYB./RGRG"},
      {"RLE4 odd absolute run, padded", Info(4, 2, 4, BI_RLE4),
       {0, 5, 0x12, 0x34, 0x50, 0, 0, 0, 1, 0x60, 0, 1}, "c.../WRGB"},
      {"RLE4 odd absolute run within a word", Info(4, 2, 4, BI_RLE4), {0, 3, 0x12, 0x30, 1, 0x40, 0, 1},
       "..../WRGB"},
      {"RLE4 truncated absolute run", Info(4, 2, 4, BI_RLE4), {0, 4, 0x12}, "..../WR.."},
  };
  for (const DibCase& c : cases) {
    HBITMAP bitmap = Make(c.Info, c.Bits);
    ASSERT_NE(bitmap, nullptr) << c.Name;
    EXPECT_EQ(PictureOf(bitmap), c.Expected) << c.Name;
    DeleteObject(bitmap);
  }
}

TEST_F(DibTest, BadHeadersGiveNoBitmap) {
  std::vector<BYTE> header20 = Info(2, 2, 8);
  // Overwrites the low byte of the header's size field, so the data stays complete but claims a
  // header of an unknown size.
  header20[0] = 20;
  std::vector<BYTE> short30 = Info(2, 2, 8);
  // Cuts the data inside the 40-byte header while its size field still says 40.
  short30.resize(30);
  // Expected stays empty because the check below looks only for a null handle. INT_MIN is among
  // the heights because it has no positive counterpart in an int, and the 40000-wide case has a
  // single row, so its width is what is tested.
  const DibCase cases[] = {
      {"width 0", Info(0, 2, 8), {0, 0, 0, 0}, ""},
      {"negative width", Info(-3, 2, 8), {0, 0, 0, 0}, ""},
      {"height 0", Info(2, 0, 8), {0, 0, 0, 0}, ""},
      {"lowest height", Info(2, INT_MIN, 8), {0, 0, 0, 0}, ""},
      {"width past the limit", Info(40000, 1, 8), {0, 0, 0, 0}, ""},
      {"too many pixels", Info(20000, 20000, 8), {0, 0, 0, 0}, ""},
      {"7 bits", Info(2, 2, 7), {0, 0, 0, 0}, ""},
      {"RLE8 of 4 bits", Info(2, 2, 4, BI_RLE8), {0, 1}, ""},
      {"RLE4 of 8 bits", Info(2, 2, 8, BI_RLE4), {0, 1}, ""},
      {"unknown compression", Info(2, 2, 8, 9), {0, 0, 0, 0}, ""},
      {"bit fields without masks", Info(2, 1, 16, BI_BITFIELDS), {0, 0, 0, 0}, ""},
      {"header of 20 bytes", header20, {0, 0, 0, 0}, ""},
      {"info shorter than its header", short30, {0, 0, 0, 0}, ""},
      {"no bits", Info(2, 2, 8), {}, ""},
  };
  for (const DibCase& c : cases) EXPECT_EQ(Make(c.Info, c.Bits), nullptr) << c.Name;
  // A refused bitmap must not leave an object behind either.
  EXPECT_EQ(GdiLiveObjectCount(), StartObjects);
}

TEST_F(DibTest, PaletteIndexColourTable) {
  // DIB_PAL_COLORS: the table holds indices into the DC's palette, and an
  // index beyond that palette means its entry 0.
  std::vector<BYTE> palette(4 + 3 * 4);
  // A LOGPALETTE has two 16-bit fields and then four bytes an entry, which is why the entries
  // start at byte 4.
  auto* log = reinterpret_cast<LOGPALETTE*>(palette.data());
  log->palVersion = 0x300;
  log->palNumEntries = 3;
  const char colours[] = "BYR";
  for (int i = 0; i < 3; ++i) {
    const COLORREF c = ColorOf(colours[i]);
    // Entries are stored red, green, blue, flags, unlike the blue-first colours of a DIB. The
    // flags stay zero from the vector.
    palette[4 + 4 * i] = GetRValue(c);
    palette[5 + 4 * i] = GetGValue(c);
    palette[6 + 4 * i] = GetBValue(c);
  }
  HPALETTE hpal = CreatePalette(log);
  HDC dc = CreateCompatibleDC(nullptr);
  SelectPalette(dc, hpal, FALSE);
  std::vector<BYTE> info = Info(4, 1, 8, BI_RGB, 4);
  // Drops the RGB colour table and keeps the 40-byte header, so that the 16-bit indices can follow
  // it.
  info.resize(40);
  for (unsigned index : {2u, 0u, 1u, 7u}) PutWord(info, index);
  // Pixels 0 to 3 look up the table entries 2, 0, 1 and 7. Palette entries 2, 0 and 1 are red,
  // blue and yellow, and 7 lies past the three entries and falls back to entry 0, blue.
  HBITMAP bitmap = Make(info, {0, 1, 2, 3}, dc, DIB_PAL_COLORS);
  EXPECT_EQ(PictureOf(bitmap), "RBYB");
  DeleteObject(bitmap);
  // Deleted before the palette, which is still selected in it.
  DeleteDC(dc);
  DeleteObject(hpal);
}

TEST_F(DibTest, SizeComesFromTheHeader) {
  const std::vector<BYTE> info = Info(3, -2, 8);
  const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(info.data());
  // Without bits only the header's size counts: height -2 gives two rows, and the bitmap is 32-bit
  // and black although the header says 8 bits.
  HBITMAP plain = CreateDIBitmap(nullptr, header, 0, nullptr, nullptr, DIB_RGB_COLORS, info.size(), 0);
  BITMAP bm;
  ASSERT_EQ(GetObject(plain, sizeof bm, &bm), static_cast<int>(sizeof bm));
  EXPECT_EQ(bm.bmWidth, 3);
  EXPECT_EQ(bm.bmHeight, 2);
  EXPECT_EQ(bm.bmBitsPixel, 32);
  EXPECT_EQ(PictureOf(plain), ".../...");

  // SetDIBits fills rows from the bottom (the first stored row) up.
  const std::vector<BYTE> bottomUp = Info(3, 2, 8);
  const std::vector<BYTE> row = {2, 3, 4, 0};
  // Start row 1 counts from the bottom, so in a bitmap of two rows the single row given lands at
  // the top. The result is the number of rows set.
  EXPECT_EQ(SetDIBits(nullptr, plain, 1, 1, row.data(), reinterpret_cast<const BITMAPINFO*>(bottomUp.data()),
                      DIB_RGB_COLORS, bottomUp.size(), row.size()),
            1);
  EXPECT_EQ(PictureOf(plain), "RGB/...");
  DeleteObject(plain);
}

}  // namespace
