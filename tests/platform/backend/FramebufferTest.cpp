// The framebuffer's owed areas: what a picture held by the display shows
// where its pixels were never copied into the framebuffer's memory.
#include "platform/backend/Framebuffer.h"
#include "tests/platform/backend/TestPictures.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A w x h picture whose pixel (x, y) is 0x10000 + 0x100 y + x.
std::shared_ptr<const SharedPicture> Picture(std::uint64_t serial, int w, int h) {
  return testsupport::MakePicture(serial, w, h, [](int x, int y) { return 0x10000u + 0x100u * y + x; });
}

long long AreaOf(const std::vector<RECT>& rects) {
  long long area = 0;
  for (const RECT& r : rects) area += static_cast<long long>(r.right - r.left) * (r.bottom - r.top);
  return area;
}

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(FramebufferTest, AnOwedAreaReadsAsItsPictureUntilSettledAndOnlyThenIsWritten) {
  Framebuffer screen(8, 6);
  screen.TakeDirty();
  const auto picture = Picture(1, 4, 3);
  EXPECT_FALSE(screen.Owe(RECT{0, 0, 4, 3}, picture, POINT{0, 0})) << "pictures not held";
  EXPECT_FALSE(screen.HasOwed());

  screen.HoldPictures(true);
  // Clipped by the screen's left and bottom edges and by the picture's
  // right edge.
  ASSERT_TRUE(screen.Owe(RECT{-1, 4, 5, 9}, picture, POINT{0, 0}));
  ASSERT_EQ(screen.Owed().size(), 1u);
  EXPECT_TRUE(SameRect(screen.Owed()[0].Area, RECT{0, 4, 3, 6}));
  EXPECT_EQ(screen.Owed()[0].From.x, 1);
  EXPECT_EQ(screen.Owed()[0].From.y, 0);
  screen.TakeDirty();
  EXPECT_EQ(screen.Pixel(0, 4), 0x10001u);
  EXPECT_EQ(screen.Pixel(2, 5), 0x10103u);
  EXPECT_EQ(screen.Pixel(3, 4), 0u);
  EXPECT_EQ(screen.Pixels()[5 * 8 + 2], 0x10103u);
  EXPECT_EQ(screen.Row(4)[0], 0u) << "nothing copied into memory";
  const std::vector<RECT> outside = screen.OutsideOwed({RECT{0, 0, 8, 6}});
  EXPECT_EQ(AreaOf(outside), 48 - 6);
  for (const RECT& r : outside) EXPECT_TRUE(r.right <= 3 || r.bottom <= 4 || r.left >= 3);

  // Settling a part writes only that part; not yet shown, it is dirty.
  screen.Settle(RECT{1, 5, 8, 6});
  EXPECT_EQ(screen.Row(5)[1], 0x10102u);
  EXPECT_EQ(screen.Row(5)[2], 0x10103u);
  EXPECT_EQ(screen.Row(5)[0], 0u);
  EXPECT_EQ(screen.Row(4)[1], 0u);
  const std::vector<RECT> dirty = screen.TakeDirty();
  ASSERT_EQ(dirty.size(), 1u);
  EXPECT_TRUE(SameRect(dirty[0], RECT{1, 5, 3, 6}));
  EXPECT_EQ(AreaOf(screen.OutsideOwed({RECT{0, 0, 8, 6}})), 48 - 4);
  // Shown, a settled part is already on the display.
  screen.MarkOwedShown();
  screen.Settle(RECT{0, 4, 1, 5});
  EXPECT_EQ(screen.Row(4)[0], 0x10001u);
  EXPECT_FALSE(screen.HasDirty());

  // A second picture over part of the first takes its place there.
  ASSERT_TRUE(screen.Owe(RECT{2, 4, 4, 5}, Picture(2, 2, 1), POINT{0, 0}));
  EXPECT_EQ(screen.Pixel(1, 4), 0x10002u);
  EXPECT_EQ(screen.Pixel(2, 4), 0x10000u);
  EXPECT_EQ(screen.Pixel(3, 4), 0x10001u);
  // Letting pictures go writes everything owed.
  screen.HoldPictures(false);
  EXPECT_FALSE(screen.HasOwed());
  EXPECT_EQ(screen.Row(4)[1], 0x10002u);
  EXPECT_EQ(screen.Row(4)[3], 0x10001u);
  EXPECT_EQ(screen.Row(5)[0], 0x10101u);

  // Many small areas: the oldest are written, every pixel still right.
  screen.HoldPictures(true);
  const auto big = Picture(3, 8, 6);
  for (int i = 0; i < 40; ++i) screen.Owe(RECT{i % 8, i / 8, i % 8 + 1, i / 8 + 1}, big, POINT{i % 8, i / 8});
  EXPECT_LE(screen.Owed().size(), 16u);
  for (int i = 0; i < 40; ++i) EXPECT_EQ(screen.Pixel(i % 8, i / 8), 0x10000u + 0x100u * (i / 8) + i % 8) << i;

  // A picture moved a pixel at a time leaves its first column owed at
  // each step: the old columns are written into memory, side by side.
  screen.Resize(50, 4);
  screen.HoldPictures(true);
  const auto moving = Picture(4, 5, 3);
  for (int x = 0; x < 40; ++x) screen.Owe(RECT{x, 1, x + 5, 4}, moving, POINT{0, 0});
  EXPECT_LE(screen.Owed().size(), 16u);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 39 + 5; ++x) {
      EXPECT_EQ(screen.Pixel(x, y + 1), 0x10000u + 0x100u * y + (x < 40 ? 0 : x - 39)) << x << "," << y;
    }
    // The oldest columns are in memory now.
    for (int x = 0; x < 20; ++x) EXPECT_EQ(screen.Row(y + 1)[x], 0x10000u + 0x100u * y) << x << "," << y;
  }
  EXPECT_EQ(screen.Row(0)[3], 0u) << "the row above is not written";
  screen.Resize(8, 6);
  EXPECT_FALSE(screen.HasOwed()) << "a new screen owes nothing";
}

}  // namespace
