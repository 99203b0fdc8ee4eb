/*
 * Makes pens: both ways in end at one range check, and a pen that passes it is stored as a LOGPEN
 * through AddObject.
 */
#include "platform/gdi/Pen.h"

#include "internal/Records.h"

using namespace gdi_internal;

HPEN CreatePen(int style, int width, COLORREF color) {
  if (style < PS_SOLID || style > PS_INSIDEFRAME || width < 0) {
    ReportOnce("CreatePen", "bad style or width");
    return nullptr;
  }
  return AddObject(PenData{LOGPEN{static_cast<UINT>(style), POINT{width, 0}, color}});
}

HPEN CreatePenIndirect(const LOGPEN* pen) {
  if (pen == nullptr) return nullptr;
  // A style too large for an int turns negative in the cast and fails the range check.
  return CreatePen(static_cast<int>(pen->lopnStyle), pen->lopnWidth.x, pen->lopnColor);
}
