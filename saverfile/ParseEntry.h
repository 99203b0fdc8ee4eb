// Reading an entry of the image list into the show's settings.
#pragma once

#include "saverfile/ImageList.h"
#include "saverfile/ShowSettings.h"

#include <cstdint>
#include <string>

// The settings of entry index of list. A movie entry (its path names an
// .AVI file) has no delay or option flags of its own: DelayMs and the nine
// flags are those of before, the settings of the entry shown before it, as
// is UseBuiltInImage, which no entry text sets. An index outside 1 to
// MAX_IMAGES reads as an empty entry.
ShowSettings ParseEntry(const ImageList& list, int index, const ShowSettings& before = ShowSettings());

// The entry that follows index in list: index + 1, or 1 after the last
// (and for an index that would step below 1).
std::int16_t NextEntryIndex(const ImageList& list, int index);

// ParseEntry of entry Current of TheImageList into TheShowSettings, and
// Current moved on to NextEntryIndex.
void ParseCurrentEntry();

// True when path, upper-cased, contains ".AVI", or ends in one of the
// endings of ContainerEnding.
bool IsMoviePath(const std::string& path);
// IsMoviePath of TheShowSettings.ImagePath.
bool IsMovieEntry();

// The ending of path when it names a movie of today's containers (.mp4,
// .mkv, .webm, .mov in any case), as it is written; else empty.
std::string ContainerEnding(const std::string& path);
