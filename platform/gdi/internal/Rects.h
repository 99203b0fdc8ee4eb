// Rectangle arithmetic on half-open rectangles (right and bottom excluded).
#pragma once

#include "platform/kernel/WinTypes.h"

#include <algorithm>

namespace gdi_internal {

inline bool IsEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

inline RECT Intersect(const RECT& a, const RECT& b) {
  return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
              std::min(a.bottom, b.bottom)};
}

inline RECT Offset(const RECT& r, int dx, int dy) {
  return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

inline RECT Normalized(int left, int top, int right, int bottom) {
  return RECT{std::min(left, right), std::min(top, bottom), std::max(left, right),
              std::max(top, bottom)};
}

// The rectangle of a point and an extent: x + width up to x for a negative
// width. Coordinates are held within +-2^29, so sums and differences of
// them never overflow.
inline RECT FromExtent(int x, int y, int width, int height) {
  auto clamp = [](long long v) {
    return static_cast<int>(std::clamp<long long>(v, -(1LL << 29), 1LL << 29));
  };
  return Normalized(clamp(x), clamp(y), clamp(static_cast<long long>(x) + width),
                    clamp(static_cast<long long>(y) + height));
}

// rect with each coordinate held within +-2^29, not reordered.
inline RECT Clamped(const RECT& r) {
  auto clamp = [](int v) { return std::clamp(v, -(1 << 29), 1 << 29); };
  return RECT{clamp(r.left), clamp(r.top), clamp(r.right), clamp(r.bottom)};
}

}  // namespace gdi_internal
