#include "platform/user/Scale.h"

#include "platform/backend/UiScale.h"
#include "platform/gdi/Gdi.h"

#include <algorithm>
#include <map>

namespace {

int& Current() {
  static int scale = 1;
  return scale;
}

}  // namespace

int UiScale() { return Current(); }

void SetUiScale(int scale) { Current() = std::clamp(scale, MIN_UI_SCALE, MAX_UI_SCALE); }

HFONT UiSystemFont() {
  HGDIOBJ stock = GetStockObject(SYSTEM_FONT);
  if (UiScale() == 1) return stock;
  static std::map<int, HFONT> fonts;
  HFONT& font = fonts[UiScale()];
  // A font kept here outlives a reset of the gdi's tables only as a stale handle.
  if (font != nullptr && GetObjectType(font) == OBJ_FONT) return font;
  LOGFONT log{};
  GetObject(stock, sizeof log, &log);
  log.lfHeight *= UiScale();
  font = CreateFontIndirect(&log);
  if (font) SetObjectSystemOwned(font);
  return font;
}
