/*
 * Turns brush descriptions into GDI objects; lbColor is stored as given, since a blit resolves it
 * against the DC only when painting.
 */
#include "platform/gdi/Brush.h"

#include "internal/Records.h"

using namespace gdi_internal;

HBRUSH CreateSolidBrush(COLORREF color) {
  return AddObject(BrushData{LOGBRUSH{BS_SOLID, color, 0}});
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* brush) {
  if (brush == nullptr || (brush->lbStyle != BS_SOLID && brush->lbStyle != BS_NULL)) {
    ReportOnce("CreateBrushIndirect", "only solid and null brushes are made");
    return nullptr;
  }
  return AddObject(BrushData{*brush});
}
