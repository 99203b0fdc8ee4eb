/*
 * Handles the calls common to all kinds of GDI object: delete, describe, tell the kind, count and
 * reset. Each call looks the handle up in the object table and then branches on the kind of data
 * its record holds. Deletion also depends on the device contexts, because an object selected into
 * one has to stay.
 */
#include "platform/gdi/Objects.h"

#include "platform/gdi/Bitmap.h"
#include "internal/Records.h"

#include <algorithm>
#include <cstring>

using namespace gdi_internal;

namespace {

// A null buffer asks for the size needed. Otherwise at most sizeof(T) bytes are copied and their
// number returned: a size of 4 gives the first 4 bytes, a negative size copies nothing and gives
// 0.
template <class T>
int CopyOut(const T& value, int size, void* buffer) {
  if (buffer == nullptr) return static_cast<int>(sizeof(T));
  const int n = std::clamp(size, 0, static_cast<int>(sizeof(T)));
  std::memcpy(buffer, &value, static_cast<std::size_t>(n));
  return n;
}

// Rows of one-bit images are rounded up to whole 16-bit words: a width of 17 gives (17 + 15) / 16
// * 2 = 4 bytes. Other depths are reported at 4 bytes a pixel.
int WidthBytes(const Surface& image) {
  if (image.BitsPixel == 1) return (image.Width + 15) / 16 * 2;
  return image.Width * 4;
}

}  // namespace

HGDIOBJ GetStockObject(int index) { return StockObject(index); }

BOOL DeleteObject(HGDIOBJ object) {
  GdiObject* record = FindObject(object);
  if (record == nullptr) {
    ReportInvalidHandle("DeleteObject");
    return FALSE;
  }
  // Deleting a stock object counts as success but leaves it in place, as its handle is shared.
  // This comes before the selection test, so a selected stock object also gives TRUE.
  if (record->Stock) return TRUE;
  if (IsSelected(object)) {
    ReportOnce("DeleteObject", "object is selected into a device context");
    return FALSE;
  }
  // Both calls need the surface, so they must run before RemoveObject takes the record away.
  if (auto* bitmap = record->As<BitmapData>()) {
    ReleasePackedContent(bitmap->Image);
    DropPixelsSerial(bitmap->Image);
  }
  return RemoveObject(object) ? TRUE : FALSE;
}

int GetObject(HGDIOBJ object, int size, void* buffer) {
  GdiObject* record = FindObject(object);
  if (record == nullptr) {
    ReportInvalidHandle("GetObject");
    return 0;
  }
  if (auto* bitmap = record->As<BitmapData>()) {
    BITMAP info;
    info.bmWidth = bitmap->Image.Width;
    info.bmHeight = bitmap->Image.Height;
    info.bmWidthBytes = WidthBytes(bitmap->Image);
    info.bmPlanes = 1;
    info.bmBitsPixel = static_cast<BYTE>(bitmap->Image.BitsPixel);
    return CopyOut(info, size, buffer);
  }
  if (auto* pen = record->As<PenData>()) return CopyOut(pen->Log, size, buffer);
  if (auto* brush = record->As<BrushData>()) return CopyOut(brush->Log, size, buffer);
  if (auto* font = record->As<FontData>()) return CopyOut(font->Log, size, buffer);
  // Reached by a palette, the kind left after the tests above. The answer is its entry count as a
  // WORD, so a null buffer gives 2, not the size of the entries.
  auto* palette = record->As<PaletteData>();
  return CopyOut(static_cast<WORD>(palette->Entries.size()), size, buffer);
}

DWORD GetObjectType(HGDIOBJ object) {
  GdiObject* record = FindObject(object);
  if (record == nullptr) return 0;
  if (record->As<PenData>()) return OBJ_PEN;
  if (record->As<BrushData>()) return OBJ_BRUSH;
  if (record->As<PaletteData>()) return OBJ_PAL;
  if (record->As<FontData>()) return OBJ_FONT;
  if (record->As<BitmapData>()) return OBJ_BITMAP;
  return 0;
}

BOOL UnrealizeObject(HGDIOBJ object) {
  GdiObject* record = FindObject(object);
  if (record == nullptr || (!record->As<PaletteData>() && !record->As<BrushData>())) {
    ReportInvalidHandle("UnrealizeObject");
    return FALSE;
  }
  return TRUE;
}

// From here on DeleteObject answers TRUE without removing the object, and GdiLiveObjectCount
// leaves it out.
BOOL SetObjectSystemOwned(HGDIOBJ object) {
  if (MakeStock(object)) return TRUE;
  ReportInvalidHandle("SetObjectSystemOwned");
  return FALSE;
}

std::size_t GdiLiveObjectCount() { return LiveObjects(); }

std::size_t GdiLiveDCCount() { return LiveDcs(); }

std::size_t GdiBitmapBytes(HBITMAP bitmap) {
  GdiObject* object = FindObject(bitmap);
  BitmapData* data = object ? object->As<BitmapData>() : nullptr;
  return data ? HeldBytes(data->Image) : 0;
}

// Contexts go before objects, because they refer to the objects selected into them. Handles
// obtained earlier, stock ones included, must be fetched or created anew afterwards.
void ResetGdi() {
  ForgetRepeatedSource();
  ResetDcs();
  ResetObjects();
  ForgetReports();
}
