// Reading the current entry of the image list into the show's settings.
#pragma once

#include <string>

// Fills TheShowSettings from entry Current of TheImageList and moves
// Current on to the next entry (1 after the last). A movie entry (its path
// names an .AVI file) leaves DelayMs and the nine option flags as the entry
// before it set them. A Current outside 1 to MAX_IMAGES reads as an empty
// entry, and a Current that would step below 1 goes to 1 as well.
void ParseCurrentEntry();

// True when TheShowSettings.ImagePath, upper-cased, contains ".AVI", or
// ends in one of the endings of ContainerEnding.
bool IsMovieEntry();

// The ending of path when it names a movie of today's containers (.mp4,
// .mkv, .webm, .mov in any case), as it is written; else empty.
std::string ContainerEnding(const std::string& path);
