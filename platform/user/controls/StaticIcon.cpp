#include "platform/user/controls/StaticIcon.h"

namespace controls {

// The resource loader comes with the dialogs; until it is there an icon
// static shows its background only.
HICON LoadStaticIcon(HINSTANCE, const std::string&) { return nullptr; }
void DrawStaticIcon(HDC, HICON) {}

}  // namespace controls
