// Whether a made saver's list holds photos or movies, found before the
// program has anything to report an error with, so that FFmpeg can be
// opened while the display is set up. Everything is read quietly: the
// program's layout, its stamp and its trailer's lines, then the first
// bytes of each image entry's stored file (or of its own file when it is
// not stored). A file that is no made saver, cannot be read or looks odd
// anywhere holds neither: the start then goes on as without a look.
#pragma once

#include "saverfile/ImageList.h"
#include "saverfile/StartupValues.h"

#include <string>

struct ListMedia {
  bool Photos = false;  // an image entry whose file begins as a photo
  bool Movies = false;  // an entry the show plays as a movie
  // What was read of a made saver: the list, and the start values the
  // show chooses an entry's stored file by (the program's path, its image
  // size, the trailer's offset; IsMadeSaver set).
  ImageList List;
  StartupValues Program;
};

ListMedia PeekListMedia(const std::string& programPath);
