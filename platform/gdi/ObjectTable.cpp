// The table of GDI objects and the stock objects in it.
#include "platform/gdi/Objects.h"
#include "internal/HandleTable.h"
#include "internal/Records.h"

#include <array>
#include <cstring>

namespace gdi_internal {
namespace {

constexpr std::uintptr_t OBJECT_TAG = 1;
// Relies on SYSTEM_FIXED_FONT being the highest stock index. A stock object numbered above it
// needs this raised, or its store in MakeStockObjects would run past the array.
constexpr int STOCK_COUNT = SYSTEM_FIXED_FONT + 1;

// Default doubles as the marker that the stock set exists: null means not made yet. StockCount
// covers each record marked Stock, including the default bitmap and those marked later by
// MakeStock, and not just the entries of the Stock array.
struct Objects {
  HandleTable<HGDIOBJ, GdiObject> Table{OBJECT_TAG};
  std::array<HGDIOBJ, STOCK_COUNT> Stock{};
  HBITMAP Default = nullptr;
  std::size_t StockCount = 0;
};

// Gives the bare state without making the stock objects. AddStock has to use this and not Ready:
// Default is still null while the set is being built, so Ready would start MakeStockObjects again
// without end.
Objects& O() {
  static Objects objects;
  return objects;
}

HGDIOBJ AddStock(ObjectData data) {
  auto record = std::make_unique<GdiObject>();
  record->Stock = true;
  record->Data = std::move(data);
  GdiObject* raw = record.get();
  raw->Handle = O().Table.Add(std::move(record));
  ++O().StockCount;
  return raw->Handle;
}

BrushData Brush(UINT style, COLORREF color) { return BrushData{LOGBRUSH{style, color, 0}}; }
PenData Pen(int style, COLORREF color) {
  return PenData{LOGPEN{static_cast<UINT>(style), POINT{0, 0}, color}};
}
FontData Font(int height, int weight, BYTE pitchAndFamily, const char* face) {
  FontData font;
  font.Log.lfHeight = height;
  font.Log.lfWeight = weight;
  font.Log.lfPitchAndFamily = pitchAndFamily;
  std::strncpy(font.Log.lfFaceName, face, LF_FACESIZE - 1);
  return font;
}

// The twenty colours that Windows keeps in every palette.
PaletteData DefaultPalette() {
  static const BYTE COLOURS[20][3] = {
      {0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
      {128, 0, 128},   {0, 128, 128},   {192, 192, 192}, {192, 220, 192}, {166, 202, 240},
      {255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0},
      {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};
  PaletteData palette;
  for (const auto& c : COLOURS) palette.Entries.push_back(PALETTEENTRY{c[0], c[1], c[2], 0});
  return palette;
}

// Default is set last, so Ready sees the set as made only once the other entries are in place.
// Indices not assigned here stay null in the array.
void MakeStockObjects() {
  Objects& o = O();
  o.Stock[WHITE_BRUSH] = AddStock(Brush(BS_SOLID, RGB(255, 255, 255)));
  o.Stock[LTGRAY_BRUSH] = AddStock(Brush(BS_SOLID, RGB(192, 192, 192)));
  o.Stock[GRAY_BRUSH] = AddStock(Brush(BS_SOLID, RGB(128, 128, 128)));
  o.Stock[DKGRAY_BRUSH] = AddStock(Brush(BS_SOLID, RGB(64, 64, 64)));
  o.Stock[BLACK_BRUSH] = AddStock(Brush(BS_SOLID, RGB(0, 0, 0)));
  o.Stock[NULL_BRUSH] = AddStock(Brush(BS_NULL, 0));
  o.Stock[WHITE_PEN] = AddStock(Pen(PS_SOLID, RGB(255, 255, 255)));
  o.Stock[BLACK_PEN] = AddStock(Pen(PS_SOLID, RGB(0, 0, 0)));
  o.Stock[NULL_PEN] = AddStock(Pen(PS_NULL, 0));
  o.Stock[OEM_FIXED_FONT] = AddStock(Font(15, FW_NORMAL, FIXED_PITCH | FF_MODERN, "Terminal"));
  o.Stock[ANSI_FIXED_FONT] = AddStock(Font(13, FW_NORMAL, FIXED_PITCH | FF_MODERN, "Courier"));
  o.Stock[ANSI_VAR_FONT] =
      AddStock(Font(13, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, "MS Sans Serif"));
  o.Stock[SYSTEM_FONT] = AddStock(Font(16, FW_BOLD, VARIABLE_PITCH | FF_SWISS, "System"));
  o.Stock[DEVICE_DEFAULT_FONT] = AddStock(Font(16, FW_BOLD, VARIABLE_PITCH | FF_SWISS, "System"));
  o.Stock[DEFAULT_PALETTE] = AddStock(DefaultPalette());
  o.Stock[SYSTEM_FIXED_FONT] = AddStock(Font(15, FW_NORMAL, FIXED_PITCH | FF_MODERN, "Fixedsys"));
  // A bitmap of one pixel at one bit; it has no index in Stock and is handed out by DefaultBitmap.
  BitmapData bitmap;
  AllocateSurface(bitmap.Image, 1, 1, 1);
  o.Default = AddStock(std::move(bitmap));
}

// The entry point for lookups and additions from outside, so that stock handles exist before the
// first caller's object is added.
Objects& Ready() {
  Objects& o = O();
  if (o.Default == nullptr) MakeStockObjects();
  return o;
}

}  // namespace

// Takes over data and returns the new handle, or null when the table is full. raw stays usable
// after the move because the table then owns the same heap record.
HGDIOBJ AddObject(ObjectData data) {
  auto record = std::make_unique<GdiObject>();
  record->Data = std::move(data);
  GdiObject* raw = record.get();
  // A full table destroys the record: only a made handle may be stored.
  const HGDIOBJ handle = Ready().Table.Add(std::move(record));
  if (handle != nullptr) raw->Handle = handle;
  return handle;
}

GdiObject* FindObject(HGDIOBJ handle) { return Ready().Table.Find(handle); }

bool RemoveObject(HGDIOBJ handle) { return Ready().Table.Remove(handle); }

// Counts only what callers made and have not deleted. With the 17 records of MakeStockObjects and
// 3 created ones, 20 - 17 gives 3; after MakeStock on one of those, 20 - 18 gives 2.
std::size_t LiveObjects() {
  Objects& o = Ready();
  return o.Table.Live() - o.StockCount;
}

bool MakeStock(HGDIOBJ handle) {
  GdiObject* object = FindObject(handle);
  if (object == nullptr) return false;
  // A second call for the same handle must not raise StockCount again, or LiveObjects would come
  // out too low.
  if (!object->Stock) {
    object->Stock = true;
    ++O().StockCount;
  }
  return true;
}

HBITMAP DefaultBitmap() { return Ready().Default; }

HGDIOBJ StockObject(int index) {
  if (index < 0 || index >= STOCK_COUNT) return nullptr;
  return Ready().Stock[index];
}

// Empties the table, callers' objects included, and builds a new stock set. StockCount must be
// zeroed before MakeStockObjects, since AddStock counts up from it.
void ResetObjects() {
  Objects& o = O();
  o.Table.Clear();
  o.Stock.fill(nullptr);
  o.Default = nullptr;
  o.StockCount = 0;
  MakeStockObjects();
}

}  // namespace gdi_internal
