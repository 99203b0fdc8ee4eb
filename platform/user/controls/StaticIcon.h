// Icons of icon statics, through the resource loader.
#pragma once

#include "platform/kernel/WinTypes.h"

#include <string>

namespace controls {

// The icon resource a template's text names; null when there is none.
HICON LoadStaticIcon(HINSTANCE instance, const std::string& name);
void DrawStaticIcon(HDC dc, HICON icon);

}  // namespace controls
