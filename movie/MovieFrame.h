// The child window of the saver screen that a movie plays in: the
// playback window of the MCI device lies inside it. It is made hidden and
// shown once it has the movie's size and place.
#pragma once

#include "platform/owl/TWindow.h"
#include "show/ShowSession.h"

class MovieFrame : public TWindow {
 public:
  // session is the show the frame's movie entry belongs to.
  MovieFrame(TWindow* parent, const ShowSession& session);

  // Fills the frame with the entry's background, unless the saver is
  // ending.
  void Paint(HDC dc, PAINTSTRUCT& paint) override;

 private:
  const ShowSession& session_;
};
