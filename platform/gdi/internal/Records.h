// The records behind GDI handles: objects (bitmaps, brushes, pens, fonts,
// palettes) in one table and device contexts in another.
#pragma once

#include "platform/gdi/Brush.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/Palette.h"
#include "platform/gdi/Pen.h"
#include "internal/Report.h"
#include "internal/Surface.h"

#include <memory>
#include <variant>
#include <vector>

namespace gdi_internal {

struct BitmapData {
  Surface Image;
};
struct BrushData {
  LOGBRUSH Log;
};
struct PenData {
  LOGPEN Log;
};
struct FontData {
  LOGFONT Log;
};
struct PaletteData {
  std::vector<PALETTEENTRY> Entries;
};

using ObjectData = std::variant<BitmapData, BrushData, PenData, FontData, PaletteData>;

struct GdiObject {
  HGDIOBJ Handle = nullptr;
  bool Stock = false;
  ObjectData Data;
  template <class T>
  T* As() {
    return std::get_if<T>(&Data);
  }
};

// Stores an object made by the program; null when the table is full.
HGDIOBJ AddObject(ObjectData data);
// The live object of a handle, or null; reports nothing.
GdiObject* FindObject(HGDIOBJ handle);
// The data of a live object of type T; otherwise reports "invalid
// handle" for function and gives null.
template <class T>
T* FindObjectOf(HGDIOBJ handle, const char* function);
bool RemoveObject(HGDIOBJ handle);
std::size_t LiveObjects();  // stock objects not counted
// Makes a live object a stock one; false for an invalid handle.
bool MakeStock(HGDIOBJ handle);

// A stock object by GetStockObject index, or null.
HGDIOBJ StockObject(int index);
// The 1x1 monochrome bitmap that a memory DC holds before any other; it
// may sit in many DCs at once.
HBITMAP DefaultBitmap();
// Makes the stock objects again after a reset.
void ResetObjects();

enum class DcKind { Memory, Display };

struct DcState {
  HGDIOBJ Pen = nullptr;
  HGDIOBJ Brush = nullptr;
  HGDIOBJ Font = nullptr;
  HGDIOBJ Bitmap = nullptr;  // memory DCs
  HGDIOBJ Palette = nullptr;
  COLORREF TextColor = RGB(0, 0, 0);
  COLORREF BkColor = RGB(255, 255, 255);
  int BkMode = 2;  // OPAQUE
  POINT Position;
  int StretchMode = 1;  // BLACKONWHITE
  bool Clipped = false;
  RECT Clip;  // logical coordinates, when Clipped
};

struct DcRecord {
  HDC Handle = nullptr;
  DcKind Kind = DcKind::Memory;
  HWND Window = nullptr;  // display DCs; null is the whole screen
  bool ClientArea = false;
  DcState State;
  std::vector<DcState> Saved;
};

// A DC with the default objects selected.
HDC AddDc(DcKind kind, HWND window, bool clientArea);
// The live DC of a handle; otherwise reports "invalid handle" for function
// and gives null.
DcRecord* FindDc(HDC dc, const char* function);
bool RemoveDc(HDC dc);
std::size_t LiveDcs();
void ResetDcs();
// Whether some DC has the object selected, now or in a saved state.
bool IsSelected(HGDIOBJ object);
// The DC other than except that holds the bitmap, now or in a saved state.
const DcRecord* DcHoldingBitmap(HGDIOBJ bitmap, const DcRecord* except);

template <class T>
T* FindObjectOf(HGDIOBJ handle, const char* function) {
  GdiObject* object = FindObject(handle);
  T* data = object ? object->As<T>() : nullptr;
  if (data == nullptr) ReportInvalidHandle(function);
  return data;
}

}  // namespace gdi_internal
