/*
 * Loads the icon a name stands for, null when the name is empty, and draws icons at the origin.
 */
#include "platform/user/controls/StaticIcon.h"

#include "platform/user/Resources.h"

namespace controls {

HICON LoadStaticIcon(HINSTANCE instance, const std::string& name) {
  if (name.empty()) return nullptr;
  return LoadIcon(instance, name.c_str());
}

void DrawStaticIcon(HDC dc, HICON icon) { DrawIcon(dc, 0, 0, icon); }

}  // namespace controls
