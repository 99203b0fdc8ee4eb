// The maker's image list in CONTROL.INI: keys image1 to image50 of the
// saver's section (TheStartupValues.SaverSection), numbered from 1 without gaps.
#pragma once

#include "saverfile/SettingsWrite.h"

#include <string>

// "image" followed by n in decimal.
std::string ImageKeyName(int n);

// Fills TheImageList from the keys when it is still empty (a made saver
// may already have its list from its trailer): Current becomes 1, and
// keys are taken from image1 on until the first one that is missing or
// reads "Not Found". A value holds at most 143 characters.
void LoadImageKeys();

// Stores text as entry Current and writes its key at once. A Current past
// Count appends the entry (Count follows it, 50 at most, and Current stops
// at 50 too); a Current beyond Count + 1 is taken as Count + 1 so that the
// keys keep having no gaps. Current below 1 (the line that adds an entry)
// stores nothing. The text is cut to 255 characters. When the key cannot
// be written or read back the list stays as it was.
SettingsWriteResult StoreCurrentEntry(const std::string& text);

// Removes entry Current, after the user confirmed it: the entries after it
// move up one position, every remaining entry is written again under its
// new key, and the key of the old last position is removed, all in one
// write. Does nothing when Current is not a stored entry (below 1 or
// beyond Count). When the keys cannot be written the list and the file
// stay as they were.
SettingsWriteResult DeleteCurrentEntry();
