// The image trailer at the end of a made saver: the marker CR LF 0x01,
// then one line per entry, "<entry text>Location=<offset>" and CR LF. The
// stored file of entry k runs from its Location to the Location of entry
// k + 1, and for the last entry to the trailer's offset.
#pragma once

#include "saverfile/ImageList.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

constexpr std::array<std::uint8_t, 3> TRAILER_MARKER = {0x0D, 0x0A, 0x01};
// The marker is looked for from this many bytes before the recorded offset.
constexpr std::int32_t TRAILER_SCAN_BACK = 100;

// The longest entry text whose trailer line keeps within 255 characters
// with any offset: room for "Location=" and ten digits.
constexpr std::size_t MAX_TRAILER_ENTRY_TEXT = MAX_ENTRY_TEXT - 9 - 10;

// The Location of each entry's stored file, positions 1 to MAX_IMAGES; 0 for
// a file that is not stored.
using LocationTable = std::array<std::int32_t, MAX_IMAGES + 1>;

// Fills TheImageList from the trailer of the program's own file
// (TheStartupValues.ProgramPath, TheStartupValues.TrailerOffset); Current becomes 1.
// When the marker lies exactly at the recorded offset the lines are read
// from there; otherwise the marker is the first LF followed by byte 1 from
// 100 bytes before the offset on (from the file's start when the offset is
// below 100). Only lines ended by CR are taken (the LF after it is
// dropped), each cut to 255 characters, at most 50 of them. The end of the
// file ends the read quietly; an offset beyond the file leaves the list
// empty. Failing to open, position in or read the file is a run-time error.
void ReadImageTrailer();

// The same list read from the trailer at trailerOffset of the program file
// at programPath, quietly: empty when the file cannot be opened, positioned
// in or read.
std::optional<ImageList> PeekImageTrailer(const std::string& programPath, std::int64_t trailerOffset);

// Where the stored file of the entry just parsed ends. ParseCurrentEntry has
// already moved Current on, so: the trailer's offset when Current is 1 (the
// last entry was parsed), else the Location of entry Current (0 when it has
// none).
std::int32_t StoredDataEnd();
// The same for the entry parsed from list when next is the entry after it.
std::int32_t StoredDataEnd(const ImageList& list, int next);
// The same in a saver whose trailer begins at trailerOffset.
std::int32_t StoredDataEnd(const ImageList& list, int next, std::int32_t trailerOffset);

// One trailer line without its CR LF: the entry text, "Location=" and the
// offset. An entry that already carries a "Location=" (copied from another
// saver) loses it, a CR in the text is dropped, as it would end the line
// early, and the text is cut so that the line keeps within 255 characters
// with its offset whole.
std::string TrailerLine(const std::string& entry, std::int32_t location);

// The whole trailer for entries 1 to Count of list.
std::vector<std::uint8_t> ComposeTrailer(const ImageList& list, const LocationTable& locations);
