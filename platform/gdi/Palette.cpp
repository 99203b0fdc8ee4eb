/*
 * Keeps logical palettes as PaletteData objects behind handles, and reads, changes and searches
 * their entries. CreatePalette copies the caller's entries into a new object, SelectPalette stores
 * its handle in a device context, and RealizePalette looks up the handle stored there. The DC
 * holds the handle and not the colours, so entries changed by SetPaletteEntries show at the next
 * lookup through a DC that has the palette selected.
 */
#include "platform/gdi/Palette.h"

#include "platform/gdi/GdiTypes.h"
#include "internal/Records.h"

#include <cstddef>
#include <cstring>

using namespace gdi_internal;

HPALETTE CreatePalette(const LOGPALETTE* palette) {
  if (palette == nullptr || palette->palVersion != 0x300) {
    ReportOnce("CreatePalette", "not a version 0x300 LOGPALETTE");
    return nullptr;
  }
  PaletteData data;
  data.Entries.resize(palette->palNumEntries);
  // The entries run on past the declared one-entry array.
  const BYTE* entries = reinterpret_cast<const BYTE*>(palette) + offsetof(LOGPALETTE, palPalEntry);
  // With no entries data() may be null, which memcpy must not be given even for zero bytes.
  if (!data.Entries.empty()) {
    std::memcpy(data.Entries.data(), entries, data.Entries.size() * sizeof(PALETTEENTRY));
  }
  return AddObject(std::move(data));
}

// The third argument is ignored. Both handles are checked before the state changes, so a failed
// call leaves the old palette selected.
HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL) {
  DcRecord* record = FindDc(dc, "SelectPalette");
  if (record == nullptr || FindObjectOf<PaletteData>(palette, "SelectPalette") == nullptr) {
    return nullptr;
  }
  HPALETTE old = record->State.Palette;
  record->State.Palette = palette;
  return old;
}

UINT RealizePalette(HDC dc) {
  DcRecord* record = FindDc(dc, "RealizePalette");
  if (record == nullptr) return 0;
  GdiObject* object = FindObject(record->State.Palette);
  PaletteData* palette = object ? object->As<PaletteData>() : nullptr;
  return palette ? static_cast<UINT>(palette->Entries.size()) : 0;
}

UINT GetNearestPaletteIndex(HPALETTE palette, COLORREF color) {
  PaletteData* data = FindObjectOf<PaletteData>(palette, "GetNearestPaletteIndex");
  if (data == nullptr || data->Entries.empty()) return CLR_INVALID;
  const int r = GetRValue(color), g = GetGValue(color), b = GetBValue(color);
  UINT best = 0;
  // -1 means no entry has been measured yet. A squared distance is at most 3 * 255 * 255 = 195075,
  // well within an int.
  int bestDistance = -1;
  for (std::size_t i = 0; i < data->Entries.size(); ++i) {
    const PALETTEENTRY& e = data->Entries[i];
    const int dr = e.peRed - r, dg = e.peGreen - g, db = e.peBlue - b;
    const int distance = dr * dr + dg * dg + db * db;
    if (bestDistance < 0 || distance < bestDistance) {
      bestDistance = distance;
      best = static_cast<UINT>(i);
    }
  }
  return best;
}

UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries) {
  PaletteData* data = FindObjectOf<PaletteData>(palette, "GetPaletteEntries");
  if (data == nullptr) return 0;
  const std::size_t size = data->Entries.size();
  // A null buffer asks for the size of the whole palette, whatever start and count are.
  if (entries == nullptr) return static_cast<UINT>(size);
  if (start >= size) return 0;
  // With 16 entries, start 10 and count 20, 6 are copied. start is below size here, so the
  // subtraction cannot wrap.
  const UINT n = static_cast<UINT>(std::min<std::size_t>(count, size - start));
  std::memcpy(entries, data->Entries.data() + start, n * sizeof(PALETTEENTRY));
  return n;
}

UINT SetPaletteEntries(HPALETTE palette, UINT start, UINT count, const PALETTEENTRY* entries) {
  PaletteData* data = FindObjectOf<PaletteData>(palette, "SetPaletteEntries");
  // A null buffer is a failure here, not a question about the size as in GetPaletteEntries.
  if (data == nullptr || entries == nullptr) return 0;
  const std::size_t size = data->Entries.size();
  if (start >= size) return 0;
  const UINT n = static_cast<UINT>(std::min<std::size_t>(count, size - start));
  std::memcpy(data->Entries.data() + start, entries, n * sizeof(PALETTEENTRY));
  return n;
}
