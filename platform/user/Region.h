// Rectangle lists for visible areas.
#pragma once

#include "platform/kernel/WinTypes.h"

#include <vector>

bool IsEmptyRect(const RECT& r);
RECT IntersectRects(const RECT& a, const RECT& b);
// Removes cut from every rectangle of area, splitting where needed.
void SubtractRect(std::vector<RECT>& area, const RECT& cut);
