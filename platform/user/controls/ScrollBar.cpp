/*
 * Works out the parts of a vertical scroll bar from its rectangle, position and maximum, and
 * paints them. Only those three values are stored; each rectangle is derived again on every call,
 * so hit testing and painting agree. The mapping runs both ways: Thumb turns a position into a
 * pixel top, and PositionOfThumbTop turns a dragged top back into a position.
 */
#include "platform/user/controls/ScrollBar.h"

#include "platform/user/SystemColors.h"
#include "platform/user/controls/ControlClasses.h"

#include <algorithm>

namespace controls {

// A negative max counts as 0, which also keeps the bounds given to std::clamp in order. The other
// methods can then rely on 0 <= position_ <= max_.
ScrollBarGeometry::ScrollBarGeometry(RECT area, int position, int max)
    : area_(area), position_(std::clamp(position, 0, std::max(0, max))), max_(std::max(0, max)) {}

RECT ScrollBarGeometry::UpArrow() const {
  return RECT{area_.left, area_.top, area_.right, std::min(area_.bottom, area_.top + ScrollBarWidth())};
}

RECT ScrollBarGeometry::DownArrow() const {
  return RECT{area_.left, std::max(area_.top, area_.bottom - ScrollBarWidth()), area_.right, area_.bottom};
}

RECT ScrollBarGeometry::Track() const {
  // Reaches one scaled pixel into each arrow box, so a thumb at either end shares its outline line
  // with the arrow.
  return RECT{area_.left, UpArrow().bottom - UiScale(), area_.right, DownArrow().top + UiScale()};
}

int ScrollBarGeometry::ThumbTravel() const {
  const RECT track = Track();
  return std::max(0, static_cast<int>(track.bottom - track.top) - ScrollBarWidth());
}

RECT ScrollBarGeometry::ThumbAt(int top) const {
  return RECT{area_.left, top, area_.right, top + ScrollBarWidth()};
}

RECT ScrollBarGeometry::Thumb() const {
  if (max_ == 0 || ThumbTravel() == 0) return RECT{};
  // Adding max_ / 2 rounds to the nearest pixel: with travel 100, max 3 and position 2, (200 + 1)
  // / 3 gives 67.
  return ThumbAt(Track().top + (ThumbTravel() * position_ + max_ / 2) / max_);
}

int ScrollBarGeometry::ClampThumbTop(int top) const {
  return std::clamp(top, static_cast<int>(Track().top), static_cast<int>(Track().top) + ThumbTravel());
}

int ScrollBarGeometry::PositionOfThumbTop(int top) const {
  if (ThumbTravel() == 0) return 0;
  const int offset = ClampThumbTop(top) - Track().top;
  // The inverse of Thumb, rounded too, so the offset 67 from travel 100 and max 3 gives (201 + 50)
  // / 100 = 2 again.
  return (offset * max_ + ThumbTravel() / 2) / ThumbTravel();
}

ScrollBarPart ScrollBarGeometry::PartAt(POINT p) const {
  if (!PointIn(area_, p)) return ScrollBarPart::None;
  if (p.y < UpArrow().bottom) return ScrollBarPart::UpArrow;
  if (p.y >= DownArrow().top) return ScrollBarPart::DownArrow;
  const RECT thumb = Thumb();
  // An empty thumb is all zeros; without this test a point with y >= 0 would count as PageDown.
  if (thumb.bottom == thumb.top) return ScrollBarPart::None;
  if (p.y < thumb.top) return ScrollBarPart::PageUp;
  if (p.y >= thumb.bottom) return ScrollBarPart::PageDown;
  return ScrollBarPart::Thumb;
}

namespace {

// A black arrow with a stem, pointing up or down, centred in box.
void Arrow(HDC dc, const RECT& box, bool up) {
  const int px = UiScale();
  const int cx = box.left + (box.right - box.left - px) / (2 * px) * px;
  const int height = 7;
  const int top = box.top + (box.bottom - box.top - height * px) / (2 * px) * px;
  for (int row = 0; row < height; ++row) {
    const int y = top + (up ? row : height - 1 - row) * px;
    // Rows 0 to 3 widen as 1, 3, 5, 7 cells; the last three form a stem 3 cells wide.
    const int half = (row < 4 ? row : 1) * px;
    FillColor(dc, RECT{cx - half, y, cx + half + px, y + px}, COLOR_BTNTEXT);
  }
}

void Box(HDC dc, const RECT& box, bool pressed) {
  const int px = UiScale();
  FrameColor(dc, box, COLOR_WINDOWFRAME, px);
  const RECT inside{box.left + px, box.top + px, box.right - px, box.bottom - px};
  if (pressed) {
    FillColor(dc, inside, COLOR_BTNFACE);
    FillColor(dc, RECT{inside.left, inside.top, inside.right, inside.top + px}, COLOR_BTNSHADOW);
    FillColor(dc, RECT{inside.left, inside.top, inside.left + px, inside.bottom}, COLOR_BTNSHADOW);
  } else {
    RaisedFace(dc, inside, px);
  }
}

}  // namespace

void PaintScrollBar(HDC dc, const ScrollBarGeometry& bar, int dragTop, int pressedArrow) {
  const RECT track = bar.Track();
  FillColor(dc, track, COLOR_SCROLLBAR);
  const int px = UiScale();
  FrameColor(dc, track, COLOR_WINDOWFRAME, px);
  const RECT up = bar.UpArrow();
  const RECT down = bar.DownArrow();
  Box(dc, up, pressedArrow < 0);
  Arrow(dc, RECT{up.left + (pressedArrow < 0 ? px : 0), up.top + (pressedArrow < 0 ? px : 0), up.right, up.bottom}, true);
  Box(dc, down, pressedArrow > 0);
  Arrow(dc, RECT{down.left + (pressedArrow > 0 ? px : 0), down.top + (pressedArrow > 0 ? px : 0), down.right, down.bottom},
        false);
  // The thumb comes last because it can overlap the outline lines of the arrows. dragTop is used
  // as given, without clamping.
  const RECT thumb = dragTop >= 0 ? bar.ThumbAt(dragTop) : bar.Thumb();
  if (thumb.bottom > thumb.top) Box(dc, thumb, false);
}

}  // namespace controls
