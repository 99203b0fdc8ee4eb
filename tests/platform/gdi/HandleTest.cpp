/*
 * Checks how GDI handles live and die: which calls refuse a handle, what keeps an object from
 * being deleted, and which objects outlast a delete. Stale handles are made by creating and
 * deleting an object and then using the old value. An object is held by each DC it is selected in
 * and by that DC's saved states, so tests deselect it or delete the DC before they expect the
 * delete to succeed. The live counts from GDI, compared with the fixture's StartObjects, show that
 * nothing is left over.
 */
#include "tests/platform/gdi/GdiFixture.h"

#include <functional>

namespace {

using namespace gditest;

using HandleTest = GdiTest;

TEST_F(HandleTest, BadHandlesFailWithoutHarm) {
  HBITMAP bitmap = BitmapOf("WW");
  HDC dc = MemoryDC(bitmap);
  HBRUSH deletedBrush = CreateSolidBrush(RGB(1, 2, 3));
  // The variable keeps the old value after the delete, and that stale value is what the cases
  // below pass on.
  DeleteObject(deletedBrush);
  HBITMAP deletedBitmap = BitmapOf("W");
  DeleteObject(deletedBitmap);
  HDC deletedDc = CreateCompatibleDC(nullptr);
  DeleteDC(deletedDc);
  HDC display = CreateDisplayDC(nullptr, false);
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
  HPALETTE palette = GetStockObject(DEFAULT_PALETTE);
  HBRUSH brush = GetStockObject(BLACK_BRUSH);
  HDC garbageDc = HandleFromNumber<HDC>(0x12345);
  HGDIOBJ garbage = HandleFromNumber<HGDIOBJ>(0x7FFF0001);
  // An object handle never names a DC, nor a DC handle an object.
  HDC objectAsDc = HandleFromNumber<HDC>(HandleNumber(brush));
  HGDIOBJ dcAsObject = HandleFromNumber<HGDIOBJ>(HandleNumber(dc));
  RECT r{0, 0, 2, 1};

  // Each entry returns true when its call failed in that function's own way: 0, a null handle,
  // false or CLR_INVALID. The lambdas capture by reference and run only in the loop below, while
  // the handles are still in scope.
  const struct {
    const char* Name;
    std::function<bool()> Fails;
  } cases[] = {
      {"fill with a deleted brush", [&] { return FillRect(dc, &r, deletedBrush) == 0; }},
      {"fill with a pen", [&] { return FillRect(dc, &r, pen) == 0; }},
      {"fill with a DC handle", [&] { return FillRect(dc, &r, dcAsObject) == 0; }},
      {"fill in a deleted DC", [&] { return FillRect(deletedDc, &r, brush) == 0; }},
      {"fill in an object handle", [&] { return FillRect(objectAsDc, &r, brush) == 0; }},
      {"select a deleted brush", [&] { return SelectObject(dc, deletedBrush) == nullptr; }},
      {"select a palette as an object", [&] { return SelectObject(dc, palette) == nullptr; }},
      {"select into a made-up DC", [&] { return SelectObject(garbageDc, brush) == nullptr; }},
      {"select a bitmap into a display DC", [&] { return SelectObject(display, bitmap) == nullptr; }},
      {"select a brush as palette", [&] { return SelectPalette(dc, brush, FALSE) == nullptr; }},
      {"blit from a deleted DC", [&] { return !BitBlt(dc, 0, 0, 1, 1, deletedDc, 0, 0, SRCCOPY); }},
      {"stretch into a deleted DC", [&] { return !StretchBlt(deletedDc, 0, 0, 1, 1, dc, 0, 0, 1, 1, SRCCOPY); }},
      {"delete twice", [&] { return !DeleteObject(deletedBrush); }},
      {"delete a made-up object", [&] { return !DeleteObject(garbage); }},
      {"delete a DC twice", [&] { return !DeleteDC(deletedDc); }},
      {"delete a display DC", [&] { return !DeleteDC(display); }},
      {"release a memory DC", [&] { return !ReleaseDisplayDC(dc); }},
      {"describe a deleted bitmap", [&] { return GetObject(deletedBitmap, 0, nullptr) == 0; }},
      {"nearest index of a brush", [&] { return GetNearestPaletteIndex(brush, 0) == CLR_INVALID; }},
      {"text in a deleted DC", [&] { return !TextOut(deletedDc, 0, 0, "x", 1); }},
      {"line in a made-up DC", [&] { return !LineTo(garbageDc, 1, 1); }},
      {"pixel of a deleted DC", [&] { return GetPixel(deletedDc, 0, 0) == CLR_INVALID; }},
      {"caps of a deleted DC", [&] { return GetDeviceCaps(deletedDc, HORZRES) == 0; }},
      {"DC compatible with a deleted DC", [&] { return CreateCompatibleDC(deletedDc) == nullptr; }},
      {"bits of a deleted bitmap", [&] {
         BYTE bits[4];
         return GetBitmapBits(deletedBitmap, 4, bits) == 0;
       }},
  };
  for (const auto& c : cases) EXPECT_TRUE(c.Fails()) << c.Name;
  // None of the refused calls may have drawn into the good bitmap they were given.
  EXPECT_EQ(PictureOf(bitmap), "WW");
  // The display DC survived the DeleteDC case above, and it takes this call to give it back.
  ReleaseDisplayDC(display);
  DeleteObject(pen);
}

TEST_F(HandleTest, EachMisuseIsReportedOncePerFunction) {
  HDC dc = CreateCompatibleDC(nullptr);
  HBRUSH brush = CreateSolidBrush(0);
  // This first delete is valid, and it comes before the capture starts, so only the misuse below
  // is recorded.
  DeleteObject(brush);
  RECT r{0, 0, 1, 1};
  testing::internal::CaptureStderr();
  FillRect(dc, &r, brush);
  FillRect(dc, &r, brush);
  DeleteObject(brush);
  // Two bad fills give one line, while the bad delete gets its own because the report is kept per
  // function and not per handle.
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "gdi: FillRect: invalid handle\ngdi: DeleteObject: invalid handle\n");
  DeleteDC(dc);
}

TEST_F(HandleTest, AReusedSlotDoesNotReviveAnOldHandle) {
  HBRUSH old = CreateSolidBrush(RGB(255, 0, 0));
  DeleteObject(old);
  // Created straight after the delete, so it can take the slot the old brush had. The old handle
  // must then fail and not paint with this blue.
  HBRUSH fresh = CreateSolidBrush(RGB(0, 0, 255));
  HBITMAP bitmap = BitmapOf("W");
  HDC dc = MemoryDC(bitmap);
  RECT r{0, 0, 1, 1};
  EXPECT_EQ(FillRect(dc, &r, old), 0);
  EXPECT_EQ(PictureOf(bitmap), "W");
  EXPECT_NE(FillRect(dc, &r, fresh), 0);
  EXPECT_EQ(PictureOf(bitmap), "B");
  DeleteObject(fresh);
}

TEST_F(HandleTest, SelectedObjectsAreNotDeleted) {
  HBITMAP bitmap = BitmapOf("WW");
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
  HGDIOBJ oldPen = SelectObject(dc, pen);
  EXPECT_FALSE(DeleteObject(pen));
  EXPECT_FALSE(DeleteObject(bitmap));
  // The pen still draws, so nothing dangles.
  MoveTo(dc, 0, 0);
  LineTo(dc, 2, 0);
  EXPECT_EQ(PictureOf(bitmap), "RR");

  // A bitmap sits in one DC at a time.
  HDC second = CreateCompatibleDC(nullptr);
  // The bitmap is still in the first DC, so the second refuses it and keeps its default bitmap.
  EXPECT_EQ(SelectObject(second, bitmap), nullptr);

  // A saved state holds its objects too.
  EXPECT_EQ(SaveDC(dc), 1);
  // The pen is now out of the DC's current state, and the saved state alone keeps it from being
  // deleted.
  SelectObject(dc, oldPen);
  EXPECT_FALSE(DeleteObject(pen));
  EXPECT_TRUE(RestoreDC(dc, -1));
  // Getting the pen back as the previous object proves that the restore selected it again. This
  // call also releases it for good.
  EXPECT_EQ(SelectObject(dc, oldPen), pen);

  EXPECT_TRUE(DeleteObject(pen));
  EXPECT_TRUE(DeleteDC(dc));  // frees the bitmap for another DC or deletion
  // The second DC's default bitmap is the same handle the first DC had, so the default bitmap is
  // shared between DCs.
  EXPECT_EQ(SelectObject(second, bitmap), oldBitmap);
  SelectObject(second, oldBitmap);
  EXPECT_TRUE(DeleteObject(bitmap));
  DeleteDC(second);
}

TEST_F(HandleTest, NewDCsHoldTheDefaultsAndStockObjectsStay) {
  HDC dc = CreateCompatibleDC(nullptr);
  HPEN pen = CreatePen(PS_SOLID, 0, 0);
  HBRUSH brush = CreateSolidBrush(0);
  HFONT font = CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
  // SelectObject returns what was selected before, which is how the defaults of a new DC become
  // visible.
  EXPECT_EQ(SelectObject(dc, pen), GetStockObject(BLACK_PEN));
  EXPECT_EQ(SelectObject(dc, brush), GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(SelectObject(dc, font), GetStockObject(SYSTEM_FONT));
  // Stock objects replace the test's pen, brush and font, so that these can be deleted at the end
  // while the DC still exists.
  SelectObject(dc, GetStockObject(NULL_PEN));
  SelectObject(dc, GetStockObject(NULL_BRUSH));
  SelectObject(dc, GetStockObject(ANSI_VAR_FONT));
  // The default bitmap is one monochrome pixel, so a compatible bitmap of
  // a fresh memory DC is monochrome, as on Windows.
  HBITMAP compatible = CreateCompatibleBitmap(dc, 4, 4);
  BITMAP info;
  GetObject(compatible, sizeof info, &info);
  EXPECT_EQ(info.bmBitsPixel, 1);

  const std::size_t withObjects = GdiLiveObjectCount();
  // The four are the pen, the brush, the font and the compatible bitmap; the DC has a count of its
  // own.
  EXPECT_EQ(withObjects, StartObjects + 4);
  for (int index : {WHITE_BRUSH, NULL_BRUSH, BLACK_PEN, SYSTEM_FONT, DEFAULT_PALETTE}) {
    HGDIOBJ stock = GetStockObject(index);
    // Deleting a stock object reports success but does nothing: the handle stays the same and
    // still describes an object.
    EXPECT_TRUE(DeleteObject(stock));
    EXPECT_EQ(GetStockObject(index), stock);
    EXPECT_GT(GetObject(stock, 0, nullptr), 0) << index;
  }
  EXPECT_EQ(GdiLiveObjectCount(), withObjects);
  // A brush the platform keeps for the run counts as stock.
  HBRUSH system = CreateSolidBrush(RGB(0, 128, 128));
  EXPECT_TRUE(SetObjectSystemOwned(system));
  EXPECT_TRUE(DeleteObject(system));
  EXPECT_GT(GetObject(system, 0, nullptr), 0);
  // The new brush would have added one, but once it is system-owned it no longer counts, and the
  // delete leaves it usable.
  EXPECT_EQ(GdiLiveObjectCount(), withObjects);
  EXPECT_EQ(GetStockObject(9), nullptr);
  EXPECT_EQ(GetStockObject(-1), nullptr);

  for (HGDIOBJ object : {pen, brush, font, compatible}) EXPECT_TRUE(DeleteObject(object));
  EXPECT_EQ(GdiLiveObjectCount(), StartObjects);
  const std::size_t dcs = GdiLiveDCCount();
  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_EQ(GdiLiveDCCount(), dcs - 1);
}

TEST_F(HandleTest, DeviceCapsDescribeTheScreen) {
  HDC dc = CreateDisplayDC(nullptr, false);
  EXPECT_EQ(GetDeviceCaps(dc, HORZRES), SCREEN_WIDTH);
  EXPECT_EQ(GetDeviceCaps(dc, VERTRES), SCREEN_HEIGHT);
  EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 32);
  EXPECT_EQ(GetDeviceCaps(dc, PLANES), 1);
  // A 32-bit screen shows colours directly, so it reports neither palette support nor palette
  // entries.
  EXPECT_EQ(GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE, 0);
  EXPECT_EQ(GetDeviceCaps(dc, SIZEPALETTE), 0);
  ReleaseDisplayDC(dc);
}

}  // namespace
