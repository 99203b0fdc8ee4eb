// A picture the display holds: once a bitmap is copied to the screen
// again and again with the same pixels, its area is owed to the picture
// instead of copied (the display copies it from its own copy). Whatever is
// drawn or read there afterwards, and whatever is drawn into the bitmap
// itself, must give what it gives without that.
#include "tests/platform/gdi/DibFixture.h"
#include "tests/platform/gdi/GdiFixture.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace gditest;
using HeldPictureTest = GdiTest;

constexpr int W = 16;  // the fixture's screen
constexpr int H = 10;

// What a display backend that holds pictures shows after a present: the
// dirty rectangles from memory, outside the owed areas, and the owed areas
// it has not shown yet, from their pictures.
void Present(std::vector<std::uint32_t>& display) {
  Framebuffer& screen = ScreenFramebuffer();
  for (const RECT& r : screen.OutsideOwed(screen.TakeDirty())) {
    for (int y = r.top; y < r.bottom; ++y) {
      for (int x = r.left; x < r.right; ++x) display[static_cast<std::size_t>(y) * W + x] = screen.Row(y)[x];
    }
  }
  for (const Framebuffer::OwedArea& owed : screen.Owed()) {
    if (owed.Shown) continue;
    const RECT& a = owed.Area;
    for (int y = a.top; y < a.bottom; ++y) {
      for (int x = a.left; x < a.right; ++x) {
        display[static_cast<std::size_t>(y) * W + x] =
            owed.Picture->Row(owed.From.y + (y - a.top))[owed.From.x + (x - a.left)];
      }
    }
  }
  screen.MarkOwedShown();
}

struct Drawing {
  const char* Name;
  // Draws on the screen (the picture selected in memory); returns what
  // it read, if anything.
  std::function<std::string(HDC screen, HDC memory, HDC window)> Draw;
};

std::string CopyOfScreen(HDC screen) {
  HBITMAP copy = CreateBitmap(W, H, 1, 32, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, copy);
  BitBlt(dc, 0, 0, W, H, screen, 0, 0, SRCCOPY);
  SelectObject(dc, old);
  DeleteDC(dc);
  const std::string picture = PictureOf(copy);
  DeleteObject(copy);
  return picture;
}

// A 2x2 32-bit bitmap copied to the screen at x, y, w x h of it asked for.
std::string CopyOfTwoByTwo(HDC screen, int x, int y, int w, int h) {
  HBITMAP other = BitmapOf("RG/GR");
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, other);
  BitBlt(screen, x, y, w, h, dc, 0, 0, SRCCOPY);
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(other);
  return "";
}

TEST_F(HeldPictureTest, DrawingOverAPictureTheDisplayHoldsShowsWhatItWouldWithoutIt) {
  // 6x4, 8 bits a pixel: "WRGBYc/RGBYcm/GBYcmW/BYcmWR", rows padded to 8.
  std::vector<BYTE> bits;
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 8; ++x) bits.push_back(static_cast<BYTE>(x < 6 ? 1 + (x + y) % 7 : 0));
  }
  const Drawing drawings[] = {
      {"a fill across its edge", [](HDC s, HDC, HDC) { Fill(s, RECT{3, 1, 9, 4}, RGB(0, 0, 255)); return ""; }},
      {"an inversion, which reads what it covers", [](HDC s, HDC, HDC) { PatBlt(s, 4, 2, 5, 3, DSTINVERT); return ""; }},
      {"a pixel set and one read", [](HDC s, HDC, HDC) {
         SetPixel(s, 6, 4, RGB(255, 0, 0));
         return std::to_string(GetPixel(s, 7, 5));
       }},
      {"a line across it", [](HDC s, HDC, HDC) {
         MoveToEx(s, 0, 0, nullptr);
         LineTo(s, 15, 9);
         return "";
       }},
      {"text over it", [](HDC s, HDC, HDC) { TextOut(s, 3, 2, "Ag", 2); return ""; }},
      {"the screen copied into a bitmap", [](HDC s, HDC, HDC) { return CopyOfScreen(s); }},
      {"the screen copied onto itself", [](HDC s, HDC, HDC) { BitBlt(s, 0, 0, 9, 7, s, 2, 2, SRCCOPY); return ""; }},
      {"the picture stretched over it", [](HDC s, HDC m, HDC) { StretchBlt(s, 3, 3, 3, 2, m, 0, 0, 6, 4, SRCCOPY); return ""; }},
      {"the picture again, overlapping, then a fill", [](HDC s, HDC m, HDC) {
         BitBlt(s, 6, 5, 6, 4, m, 0, 0, SRCCOPY);
         Fill(s, RECT{5, 4, 7, 9}, RGB(0, 255, 0));
         return CopyOfScreen(s);
       }},
      {"the picture again elsewhere, then the screen read before it is shown", [](HDC s, HDC m, HDC) {
         BitBlt(s, 8, 4, 6, 4, m, 0, 0, SRCCOPY);
         return CopyOfScreen(s);
       }},
      {"another bitmap over it", [](HDC s, HDC, HDC) { return CopyOfTwoByTwo(s, 4, 4, 2, 2); }},
      {"another bitmap reaching past its own edge, which leaves the rest as it was",
       [](HDC s, HDC, HDC) { return CopyOfTwoByTwo(s, 4, 3, 5, 4); }},
      {"the picture drawn into, then copied again", [](HDC s, HDC m, HDC) {
         Fill(m, RECT{0, 0, 3, 2}, RGB(0, 0, 255));
         BitBlt(s, 5, 4, 6, 4, m, 0, 0, SRCCOPY);
         return CopyOfScreen(s);
       }},
      {"the picture drawn into, then copied three times more", [](HDC s, HDC m, HDC) {
         SetPixel(m, 1, 1, RGB(255, 255, 255));
         for (int x : {5, 6, 7}) BitBlt(s, x, 5, 6, 4, m, 0, 0, SRCCOPY);
         return CopyOfScreen(s);
       }},
      {"the picture through a window, then a fill of the window", [](HDC, HDC m, HDC w) {
         BitBlt(w, 0, 0, 6, 4, m, 0, 0, SRCCOPY);
         BitBlt(w, 1, 0, 6, 4, m, 0, 0, SRCCOPY);
         Fill(w, RECT{0, 0, 3, 3}, RGB(255, 255, 0));
         return "";
       }},
  };
  // The picture as a DIB makes it (packed), and as a bitmap drawn into
  // (its own pixels, as the show's cell is).
  for (const bool packed : {true, false})
  for (const Drawing& drawing : drawings) {
    const std::string name = std::string(drawing.Name) + (packed ? ", packed" : ", drawn");
    std::string read[2];
    std::string shown[2];
    for (int held = 0; held < 2; ++held) {
      Framebuffer& framebuffer = ScreenFramebuffer();
      framebuffer.Resize(W, H);
      framebuffer.HoldPictures(held == 1);
      std::vector<std::uint32_t> display(static_cast<std::size_t>(W) * H, 0);
      Present(display);
      Windows[Window(1)] = FakeWindow{POINT{1, 1}, {RECT{1, 1, 8, 8}}};
      HDC screen = CreateDisplayDC(nullptr, false);
      HDC window = CreateDisplayDC(Window(1), true);
      HBITMAP picture = Make(Info(6, -4, 8), bits);
      ASSERT_NE(picture, nullptr);
      HDC memory = CreateCompatibleDC(screen);
      HGDIOBJ old = SelectObject(memory, picture);
      if (!packed) {
        HBITMAP drawn = CreateCompatibleBitmap(screen, 6, 4);
        HDC dc = CreateCompatibleDC(screen);
        HGDIOBJ before = SelectObject(dc, drawn);
        BitBlt(dc, 0, 0, 6, 4, memory, 0, 0, SRCCOPY);
        SelectObject(dc, before);
        DeleteDC(dc);
        SelectObject(memory, drawn);
        DeleteObject(picture);
        picture = drawn;
      }
      // The third copy in a row is of the kept pixels: from then on owed.
      for (const POINT at : {POINT{2, 2}, POINT{3, 2}, POINT{3, 3}, POINT{4, 3}}) {
        BitBlt(screen, at.x, at.y, 6, 4, memory, 0, 0, SRCCOPY);
        Present(display);
      }
      EXPECT_EQ(framebuffer.HasOwed(), held == 1) << name;
      read[held] = drawing.Draw(screen, memory, window);
      Present(display);
      shown[held] = PictureOfPixels(display, W, H);
      EXPECT_EQ(shown[held], PictureOfPixels(framebuffer.Pixels(), W, H)) << name << ", held " << held;
      SelectObject(memory, old);
      DeleteDC(memory);
      DeleteObject(picture);
      ReleaseDisplayDC(window);
      ReleaseDisplayDC(screen);
      framebuffer.HoldPictures(false);
    }
    EXPECT_EQ(shown[1], shown[0]) << name;
    EXPECT_EQ(read[1], read[0]) << name;
  }
}

}  // namespace
