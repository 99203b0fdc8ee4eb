// The next entry's photo, decoded on a thread of its own while the current
// entry shows, so that an entry's start does not stand still while a large
// photo decodes. One request is kept: the latest, for the entry that
// follows. One decode runs at a time: a request made while a decode runs
// waits for it (replacing any request waiting before it), and a decode
// whose request was replaced is thrown away when it ends. A request waits
// a quarter of a second for a newer one before its decode begins, unless
// the show asks for it first. A host's window resized again and again
// restarts the entry each time, and each restart asks again: this keeps
// those from decoding side by side, and decodes only the last size.
#pragma once

#include "photo/PhotoDecoder.h"
#include "show/BitmapLoader.h"

#include <cstdint>
#include <functional>
#include <vector>

// Asks for the photo at source for target, if the source begins as a
// photo does (a bitmap or anything else is left to the entry's start).
// Replaces the request kept before, unless that is the same one. Now: the
// decode begins at once, without waiting for a newer request (the first
// entry's photo, asked for while the display is still being set up).
void PrefetchPhoto(const ImageSource& source, const PhotoTarget& target, bool now = false);

// The request kept for exactly this source and target: waits for its
// decode to end and moves its block out, with how it ended. False when
// none was kept for them (or the source is no photo): then the caller
// decodes itself.
bool TakePrefetchedPhoto(const ImageSource& source, const PhotoTarget& target, std::vector<std::uint8_t>* block,
                         PhotoError* error);

// Asks for the photo of the entry after the current one, when it is an
// image entry (called as an entry starts; TheImageList.Current already
// names the next entry).
void PrefetchNextEntryPhoto();

// Drops the request kept; a decode still running ends on its own and is
// thrown away.
void ForgetPrefetchedPhoto();

// Drops the request kept and waits until the decoding thread has ended
// (tests). The program's end does not wait for a decode that runs.
void StopPhotoPrefetch();

// What decodes the photos ahead: DecodePhoto, or for tests a stand-in
// (null puts DecodePhoto back). Taken by the requests made after it.
using PhotoDecodeFunction = std::function<PhotoError(const std::uint8_t* data, std::size_t size,
                                                     const PhotoTarget& target, std::vector<std::uint8_t>* block)>;
void SetPrefetchDecoder(PhotoDecodeFunction decode);
