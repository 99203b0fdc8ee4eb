// The child window of the saver screen that a movie plays in: the
// playback window of the MCI device lies inside it. It is made hidden and
// shown once it has the movie's size and place.
#pragma once

#include "platform/owl/TWindow.h"

class MovieFrame : public TWindow {
 public:
  explicit MovieFrame(TWindow* parent);

  // Fills the frame with the entry's background, unless the saver is
  // ending.
  void Paint(HDC dc, PAINTSTRUCT& paint) override;
};
