// The vertical scroll bar of controls that scroll (the list box): where its
// arrows, page areas and thumb lie, and how it is drawn. Its outline lines
// are shared with the control's border, as in Windows 3.1.
#pragma once

#include "platform/kernel/WinTypes.h"
#include "platform/user/Scale.h"

namespace controls {

constexpr int SCROLL_BAR_WIDTH = 17;  // outline lines included; arrows and thumb are as high
inline int ScrollBarWidth() { return UiPixels(SCROLL_BAR_WIDTH); }

enum class ScrollBarPart { None, UpArrow, PageUp, Thumb, PageDown, DownArrow };

class ScrollBarGeometry {
 public:
  // area: the bar's rectangle with its outline; position from 0 to max.
  ScrollBarGeometry(RECT area, int position, int max);
  const RECT& Area() const { return area_; }
  RECT UpArrow() const;
  RECT DownArrow() const;
  RECT Track() const;  // between the arrows
  RECT Thumb() const;  // empty when there is nothing to scroll
  // The thumb at a given top (while it is dragged).
  RECT ThumbAt(int top) const;
  ScrollBarPart PartAt(POINT point) const;
  int ClampThumbTop(int top) const;
  int PositionOfThumbTop(int top) const;

 private:
  int ThumbTravel() const;
  RECT area_;
  int position_;
  int max_;
};

// dragTop >= 0 draws the thumb there instead; pressedArrow -1 or +1 draws
// that arrow pushed in.
void PaintScrollBar(HDC dc, const ScrollBarGeometry& bar, int dragTop, int pressedArrow);

}  // namespace controls
