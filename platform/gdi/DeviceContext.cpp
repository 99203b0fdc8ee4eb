/*
 * Creates, changes and queries device contexts through the records of the DC table. A handle is
 * looked up with FindDc, which reports a bad one, and the function then returns its failure value.
 * Drawing settings live in the record's State: SaveDC pushes a copy and RestoreDC brings one back,
 * so selected objects and clipping return together.
 */
#include "platform/gdi/DeviceContext.h"

#include "platform/backend/Framebuffer.h"
#include "internal/Rects.h"
#include "internal/Records.h"
#include "internal/Target.h"

using namespace gdi_internal;

// A dc that is given is only checked for validity; nothing is taken over from it, and null is
// accepted.
HDC CreateCompatibleDC(HDC dc) {
  if (dc != nullptr && FindDc(dc, "CreateCompatibleDC") == nullptr) return nullptr;
  return AddDc(DcKind::Memory, nullptr, false);
}

BOOL DeleteDC(HDC dc) {
  DcRecord* record = FindDc(dc, "DeleteDC");
  if (record == nullptr) return FALSE;
  if (record->Kind != DcKind::Memory) {
    ReportOnce("DeleteDC", "a display DC is released, not deleted");
    return FALSE;
  }
  return RemoveDc(dc) ? TRUE : FALSE;
}

// The object's type picks the slot, and the handle it replaces is returned so that the caller can
// select it back later.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  DcRecord* record = FindDc(dc, "SelectObject");
  if (record == nullptr) return nullptr;
  GdiObject* item = FindObject(object);
  if (item == nullptr) {
    ReportInvalidHandle("SelectObject");
    return nullptr;
  }
  DcState& state = record->State;
  HGDIOBJ* slot = nullptr;
  if (item->As<PenData>()) {
    slot = &state.Pen;
  } else if (item->As<BrushData>()) {
    slot = &state.Brush;
  } else if (item->As<FontData>()) {
    slot = &state.Font;
  } else if (item->As<BitmapData>()) {
    if (record->Kind != DcKind::Memory) {
      ReportOnce("SelectObject", "a bitmap goes into memory DCs only");
      return nullptr;
    }
    // A bitmap that is not stock belongs to one memory DC at a time. Another DC's saved states
    // count too, so a bitmap it has since deselected may still be refused.
    if (!item->Stock && DcHoldingBitmap(object, record) != nullptr) {
      ReportOnce("SelectObject", "bitmap is selected into another DC");
      return nullptr;
    }
    slot = &state.Bitmap;
  } else {
    ReportOnce("SelectObject", "palettes are selected with SelectPalette");
    return nullptr;
  }
  HGDIOBJ old = *slot;
  *slot = object;
  return old;
}

int SaveDC(HDC dc) {
  DcRecord* record = FindDc(dc, "SaveDC");
  if (record == nullptr) return 0;
  record->Saved.push_back(record->State);
  // The new depth, counted from 1, is the number RestoreDC takes to return to this state.
  return static_cast<int>(record->Saved.size());
}

BOOL RestoreDC(HDC dc, int savedDC) {
  DcRecord* record = FindDc(dc, "RestoreDC");
  if (record == nullptr) return FALSE;
  const long long depth = static_cast<long long>(record->Saved.size());
  // Negative numbers count back from the latest save: with three saved, -1 gives 3 and -3 gives 1,
  // while -4 gives 0 and is refused below.
  const long long target = savedDC < 0 ? depth + savedDC + 1 : savedDC;
  if (savedDC == 0 || target < 1 || target > depth) return FALSE;
  record->State = record->Saved[static_cast<std::size_t>(target - 1)];
  // The restored level goes along with those above it: restoring 2 of 3 leaves one. The state must
  // be copied out first, since this destroys it.
  record->Saved.resize(static_cast<std::size_t>(target - 1));
  return TRUE;
}

int IntersectClipRect(HDC dc, int left, int top, int right, int bottom) {
  DcRecord* record = FindDc(dc, "IntersectClipRect");
  if (record == nullptr) return ERROR;
  DcState& state = record->State;
  const RECT rect = Normalized(left, top, right, bottom);
  // Once clipped, the DC keeps only the overlap, so further calls can shrink the area but not
  // widen it.
  state.Clip = state.Clipped ? Intersect(state.Clip, rect) : rect;
  state.Clipped = true;
  return IsEmpty(state.Clip) ? NULLREGION : SIMPLEREGION;
}

int GetClipBox(HDC dc, RECT* rect) {
  DcRecord* record = FindDc(dc, "GetClipBox");
  if (record == nullptr || rect == nullptr) return ERROR;
  Target target;
  *rect = RECT{};
  if (!MakeTarget(*record, &target, false) || target.Clips.empty()) return NULLREGION;
  // Clips are in surface coordinates; their bounding box is moved back by the origin for the
  // caller.
  RECT box = target.Clips.front();
  for (const RECT& c : target.Clips) {
    box = RECT{std::min(box.left, c.left), std::min(box.top, c.top), std::max(box.right, c.right),
               std::max(box.bottom, c.bottom)};
  }
  *rect = Offset(box, -target.Origin.x, -target.Origin.y);
  return target.Clips.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

HWND WindowFromDC(HDC dc) {
  DcRecord* record = FindDc(dc, "WindowFromDC");
  return record ? record->Window : nullptr;
}

int GetDeviceCaps(HDC dc, int index) {
  if (dc != nullptr && FindDc(dc, "GetDeviceCaps") == nullptr) return 0;
  const Framebuffer& screen = ScreenFramebuffer();
  constexpr int PIXELS_PER_INCH = 96;
  switch (index) {
    case DRIVERVERSION: return 0x030A;
    case TECHNOLOGY: return DT_RASDISPLAY;
    // Millimetres at 25.4 to the inch, in whole numbers: a width of 1920 gives 1920 * 254 / 960 =
    // 508.
    case HORZSIZE: return screen.Width() * 254 / (PIXELS_PER_INCH * 10);
    case VERTSIZE: return screen.Height() * 254 / (PIXELS_PER_INCH * 10);
    case HORZRES: return screen.Width();
    case VERTRES: return screen.Height();
    case BITSPIXEL: return SCREEN_BITS_PIXEL;
    case PLANES: return 1;
    case NUMBRUSHES:
    case NUMPENS:
    case NUMCOLORS: return -1;  // more colours than a table could list
    case NUMFONTS: return 0;
    case RASTERCAPS: return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT;
    case LOGPIXELSX:
    case LOGPIXELSY: return PIXELS_PER_INCH;
    case SIZEPALETTE:
    case NUMRESERVED: return 0;
    case COLORRES: return 24;
    default: return 0;
  }
}
