// Bitmap, icon and cursor resources by name, and the system icons.
#include "platform/user/Resources.h"

#include "platform/gdi/Gdi.h"
#include "tests/platform/user/DialogFixture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <set>

namespace {

class ResourcesTest : public testsupport::DialogFixture {};

TEST_F(ResourcesTest, BitmapsAreMadeFromTheirBmpFilesByNameWithoutRegardToCase) {
  RegisterBitmapResource("LogoBitmap", testsupport::MakeBmp8(335, 40));
  HBITMAP bitmap = LoadBitmap(nullptr, "logobitmap");
  ASSERT_NE(bitmap, nullptr);
  BITMAP info;
  ASSERT_EQ(GetObject(bitmap, sizeof info, &info), static_cast<int>(sizeof info));
  EXPECT_EQ(info.bmWidth, 335);
  EXPECT_EQ(info.bmHeight, 40);
  // The ramp's grey level is x plus the stored row, and rows are stored
  // bottom up: row 3 from the top is stored row 36.
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  EXPECT_EQ(GetPixel(dc, 7, 3), RGB(43, 43, 43));
  SelectObject(dc, old);
  DeleteDC(dc);
  // Each load is a bitmap of its own for the caller to delete.
  HBITMAP second = LoadBitmap(nullptr, "LOGOBITMAP");
  EXPECT_NE(second, bitmap);
  EXPECT_TRUE(DeleteObject(bitmap));
  EXPECT_TRUE(DeleteObject(second));
}

TEST_F(ResourcesTest, MissingOrBrokenBitmapsLoadAsNull) {
  std::vector<std::uint8_t> cut = testsupport::MakeBmp8(8, 8);
  cut.resize(20);
  std::vector<std::uint8_t> notBmp = testsupport::MakeBmp8(8, 8);
  notBmp[0] = 'X';
  std::vector<std::uint8_t> badOffset = testsupport::MakeBmp8(8, 8);
  badOffset[10] = 0xFF;
  badOffset[11] = 0xFF;
  RegisterBitmapResource("Cut", cut);
  RegisterBitmapResource("NotBmp", notBmp);
  RegisterBitmapResource("BadOffset", badOffset);
  for (const char* name : {"Missing", "Cut", "NotBmp", "BadOffset"}) EXPECT_EQ(LoadBitmap(nullptr, name), nullptr) << name;
}

TEST_F(ResourcesTest, SystemIconsAreDistinctPicturesOfOurOwn) {
  std::set<std::vector<std::uint32_t>> pictures;
  for (const char* id : {IDI_APPLICATION, IDI_HAND, IDI_QUESTION, IDI_EXCLAMATION, IDI_ASTERISK}) {
    HICON icon = LoadIcon(nullptr, id);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(LoadIcon(nullptr, id), icon);  // shared
    int width = 0, height = 0;
    std::vector<std::uint32_t> argb;
    ASSERT_TRUE(GetIconPixels(icon, &width, &height, &argb));
    EXPECT_EQ(width, 32);
    EXPECT_EQ(height, 32);
    pictures.insert(argb);
  }
  EXPECT_EQ(pictures.size(), 5u);
  // A system icon number with an instance, or a number that names none, is no icon.
  EXPECT_EQ(LoadIcon(reinterpret_cast<HINSTANCE>(1), IDI_HAND), nullptr);
  EXPECT_EQ(LoadIcon(nullptr, MAKEINTRESOURCE(32600)), nullptr);
}

TEST_F(ResourcesTest, DrawIconLeavesTransparentPixelsAlone) {
  // A 32 by 32 icon: an opaque red left half, a clear right half.
  std::vector<std::uint32_t> argb(32 * 32);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) argb[static_cast<std::size_t>(y * 32 + x)] = x < 16 ? 0xFFFF0000u : 0x00FFFFFFu;
  }
  RegisterIconResource("A", 32, 32, argb);
  HICON icon = LoadIcon(nullptr, "a");
  ASSERT_NE(icon, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP canvas = CreateBitmap(40, 40, 1, 32, nullptr);
  HGDIOBJ old = SelectObject(dc, canvas);
  const RECT all{0, 0, 40, 40};
  HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
  FillRect(dc, &all, green);
  EXPECT_TRUE(DrawIcon(dc, 4, 4, icon));
  EXPECT_EQ(GetPixel(dc, 4, 4), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(dc, 19, 35), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(dc, 20, 4), RGB(0, 255, 0));
  EXPECT_EQ(GetPixel(dc, 3, 3), RGB(0, 255, 0));
  EXPECT_EQ(GetPixel(dc, 36, 36), RGB(0, 255, 0));
  // A handle that is no icon draws nothing.
  EXPECT_FALSE(DrawIcon(dc, 0, 0, reinterpret_cast<HICON>(LoadCursor(nullptr, IDC_ARROW))));
  SelectObject(dc, old);
  DeleteObject(canvas);
  DeleteObject(green);
  DeleteDC(dc);

  // A picture of the wrong size is refused, and the name keeps its icon.
  testing::internal::CaptureStderr();
  RegisterIconResource("A", 32, 32, std::vector<std::uint32_t>(10));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("\"A\""), std::string::npos);
  int width = 0;
  std::vector<std::uint32_t> kept;
  ASSERT_TRUE(GetIconPixels(LoadIcon(nullptr, "A"), &width, nullptr, &kept));
  EXPECT_EQ(kept, argb);
  EXPECT_EQ(LoadIcon(nullptr, "exclaim"), nullptr);
}

TEST_F(ResourcesTest, DrawnResourcesAreDrawnOnceWhenFirstUsed) {
  int bitmapDraws = 0;
  int iconDraws = 0;
  RegisterBitmapResource("Drawn", [&] {
    ++bitmapDraws;
    return testsupport::MakeBmp8(6, 4);
  });
  RegisterIconResource("Drawn", 32, 32, [&] {
    ++iconDraws;
    return std::vector<std::uint32_t>(32 * 32, 0xFF0000FFu);
  });
  EXPECT_EQ(bitmapDraws, 0);
  EXPECT_EQ(iconDraws, 0);

  for (int load = 0; load < 2; ++load) {
    HBITMAP bitmap = LoadBitmap(nullptr, "drawn");
    ASSERT_NE(bitmap, nullptr);
    BITMAP info;
    ASSERT_EQ(GetObject(bitmap, sizeof info, &info), static_cast<int>(sizeof info));
    EXPECT_EQ(info.bmWidth, 6);
    DeleteObject(bitmap);
  }
  EXPECT_EQ(bitmapDraws, 1);

  HICON icon = LoadIcon(nullptr, "DRAWN");
  ASSERT_NE(icon, nullptr);
  std::vector<std::uint32_t> argb;
  ASSERT_TRUE(GetIconPixels(icon, nullptr, nullptr, &argb));
  ASSERT_TRUE(GetIconPixels(icon, nullptr, nullptr, &argb));
  EXPECT_EQ(iconDraws, 1);
  EXPECT_EQ(argb, std::vector<std::uint32_t>(32 * 32, 0xFF0000FFu));

  // A drawing of the wrong size gives a clear icon of the size registered.
  RegisterIconResource("Short", 32, 32, [] { return std::vector<std::uint32_t>(10); });
  testing::internal::CaptureStderr();
  ASSERT_TRUE(GetIconPixels(LoadIcon(nullptr, "Short"), nullptr, nullptr, &argb));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("32x32"), std::string::npos);
  EXPECT_EQ(argb, std::vector<std::uint32_t>(32 * 32, 0u));
}

}  // namespace
