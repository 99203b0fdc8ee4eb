/*
 * Holds the single geometry provider shared by all display DCs and creates and frees those DCs as
 * records. DisplayGeometry passes each question on to the provider, so no window position is kept
 * here.
 */
#include "platform/gdi/DisplayDC.h"

#include "internal/Records.h"
#include "internal/Target.h"

namespace gdi_internal {
namespace {

DisplayGeometryProvider& Provider() {
  static DisplayGeometryProvider provider;
  return provider;
}

}  // namespace

bool DisplayGeometry(HWND window, bool clientArea, POINT* origin, std::vector<RECT>* rects) {
  rects->clear();
  *origin = POINT{0, 0};
  if (!Provider()) {
    // Nothing says where the window is, so nothing of it is visible.
    ReportOnce("display DC", "no display geometry provider");
    return true;
  }
  return Provider()(window, clientArea, origin, rects);
}

}  // namespace gdi_internal

using namespace gdi_internal;

// Replaces the previous provider; an empty function makes DisplayGeometry report no visible area
// again.
void SetDisplayGeometryProvider(DisplayGeometryProvider provider) {
  Provider() = std::move(provider);
}

HDC CreateDisplayDC(HWND window, bool clientArea) {
  return AddDc(DcKind::Display, window, clientArea);
}

BOOL ReleaseDisplayDC(HDC dc) {
  DcRecord* record = FindDc(dc, "ReleaseDC");
  if (record == nullptr) return FALSE;
  // The handle may be a live DC of another kind, which must not be removed here.
  if (record->Kind != DcKind::Display) {
    ReportInvalidHandle("ReleaseDC");
    return FALSE;
  }
  return RemoveDc(dc) ? TRUE : FALSE;
}
