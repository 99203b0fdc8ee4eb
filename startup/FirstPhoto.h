// The first entry's photo of a made saver, asked for from the quiet look
// at its list (PeekListMedia) as soon as the display's size is known, so
// that it decodes while the display is still being set up. The source and
// target are the ones the show will ask for once the settings are read:
// the same entry parsed, the same stored file, the same screen.
#pragma once

#include "photo/PhotoDecoder.h"
#include "saverfile/ListMedia.h"
#include "saverfile/ShowSettings.h"
#include "show/BitmapLoader.h"

#include <optional>

struct PhotoRequest {
  ImageSource Source;
  PhotoTarget Target;
};

// Empty when the look found no photo or the first entry is a movie or the
// built-in picture. before: the show settings the first entry is parsed
// over (the program's start values).
std::optional<PhotoRequest> FirstPhotoRequest(const ListMedia& media, const ShowSettings& before, int screenWidth,
                                              int screenHeight);
