// The next entry's photo, decoded on a thread of its own while the current
// entry shows, so that an entry's start does not stand still while a large
// photo decodes. One decode is kept: the one for the entry that follows.
#pragma once

#include "photo/PhotoDecoder.h"
#include "show/BitmapLoader.h"

#include <cstdint>
#include <vector>

// Starts decoding the photo at source for target, if the source begins as
// a photo does (a bitmap or anything else is left to the entry's start).
// Replaces the decode kept before.
void PrefetchPhoto(const ImageSource& source, const PhotoTarget& target);

// The decode kept for exactly this source and target: waits for it to end
// and moves its block out, with how it ended. False when none was kept
// for them (or the source is no photo): then the caller decodes itself.
bool TakePrefetchedPhoto(const ImageSource& source, const PhotoTarget& target, std::vector<std::uint8_t>* block,
                         PhotoError* error);

// Starts decoding the photo of the entry after the current one, when it is
// an image entry (called as an entry starts; TheImageList.Current already
// names the next entry).
void PrefetchNextEntryPhoto();

// Drops the decode kept; one still running ends on its own.
void ForgetPrefetchedPhoto();
