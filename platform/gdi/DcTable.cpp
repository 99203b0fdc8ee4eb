// The table of device contexts.
#include "platform/gdi/Objects.h"
#include "internal/HandleTable.h"
#include "internal/Records.h"

namespace gdi_internal {
namespace {

constexpr std::uintptr_t DC_TAG = 2;

HandleTable<HDC, DcRecord>& Table() {
  static HandleTable<HDC, DcRecord> table(DC_TAG);
  return table;
}

bool Holds(const DcState& state, HGDIOBJ object) {
  return state.Pen == object || state.Brush == object || state.Font == object ||
         state.Bitmap == object || state.Palette == object;
}

// Saved states count as well, because RestoreDC can make their handles current again.
bool HoldsAnywhere(const DcRecord& dc, HGDIOBJ object) {
  if (Holds(dc.State, object)) return true;
  for (const DcState& saved : dc.Saved) {
    if (Holds(saved, object)) return true;
  }
  return false;
}

}  // namespace

// A new DC starts with stock objects in its slots, so drawing code finds a pen, brush and font
// before any SelectObject. Only a memory DC gets a bitmap here.
HDC AddDc(DcKind kind, HWND window, bool clientArea) {
  auto record = std::make_unique<DcRecord>();
  record->Kind = kind;
  record->Window = window;
  record->ClientArea = clientArea;
  DcState& state = record->State;
  state.Pen = StockObject(BLACK_PEN);
  state.Brush = StockObject(WHITE_BRUSH);
  state.Font = StockObject(SYSTEM_FONT);
  state.Palette = StockObject(DEFAULT_PALETTE);
  if (kind == DcKind::Memory) state.Bitmap = DefaultBitmap();
  // Taken before the move empties record, so that the handle can still be written into it
  // afterwards.
  DcRecord* raw = record.get();
  // A full table destroys the record: only a made handle may be stored.
  const HDC handle = Table().Add(std::move(record));
  if (handle != nullptr) raw->Handle = handle;
  return handle;
}

// Reports a bad handle under the caller's name, so callers need only return their own failure
// value.
DcRecord* FindDc(HDC dc, const char* function) {
  DcRecord* record = Table().Find(dc);
  if (record == nullptr) ReportInvalidHandle(function);
  return record;
}

bool RemoveDc(HDC dc) { return Table().Remove(dc); }

std::size_t LiveDcs() { return Table().Live(); }

void ResetDcs() { Table().Clear(); }

bool IsSelected(HGDIOBJ object) {
  bool found = false;
  Table().ForEach([&](const DcRecord& dc) { found = found || HoldsAnywhere(dc, object); });
  return found;
}

// Gives the first DC found, or null. SelectObject passes its own DC as except, so selecting a
// bitmap again where it already sits is not refused.
const DcRecord* DcHoldingBitmap(HGDIOBJ bitmap, const DcRecord* except) {
  const DcRecord* holder = nullptr;
  Table().ForEach([&](const DcRecord& dc) {
    if (&dc != except && holder == nullptr && HoldsAnywhere(dc, bitmap)) holder = &dc;
  });
  return holder;
}

}  // namespace gdi_internal
