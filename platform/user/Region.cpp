/*
 * Rectangle arithmetic on half-open RECTs, whose right and bottom edges lie just outside;
 * SubtractRect uses the other two functions to cut a hole out of a list.
 */
#include "platform/user/Region.h"

#include <algorithm>

bool IsEmptyRect(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

RECT IntersectRects(const RECT& a, const RECT& b) {
  return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
              std::min(a.bottom, b.bottom)};
}

void SubtractRect(std::vector<RECT>& area, const RECT& cut) {
  std::vector<RECT> result;
  for (const RECT& r : area) {
    const RECT overlap = IntersectRects(r, cut);
    if (IsEmptyRect(overlap)) {
      result.push_back(r);
      continue;
    }
    // Up to four pieces: above, below, left and right of the overlap.
    if (r.top < overlap.top) result.push_back(RECT{r.left, r.top, r.right, overlap.top});
    if (overlap.bottom < r.bottom) result.push_back(RECT{r.left, overlap.bottom, r.right, r.bottom});
    // The side pieces span the overlap's rows only, so no two pieces overlap: 0,0,10,10 less
    // 2,3,5,6 leaves 0,3,2,6 on the left.
    if (r.left < overlap.left) result.push_back(RECT{r.left, overlap.top, overlap.left, overlap.bottom});
    if (overlap.right < r.right) result.push_back(RECT{overlap.right, overlap.top, r.right, overlap.bottom});
  }
  area.swap(result);
}
