/*
 * Turns an entry's text into show settings and steps through the list. ParseEntry starts from a
 * copy of the previous settings and overwrites what the entry decides, so whatever it leaves alone
 * carries over. ParseCurrentEntry applies it to the shared list and settings, then advances
 * Current.
 */
#include "saverfile/ParseEntry.h"

#include "saverfile/EntryText.h"
#include "saverfile/ImageList.h"
#include "saverfile/ShowSettings.h"

#include <string>

namespace {

bool HasWord(const std::string& entry, const char* word) {
  return entry.find(word) != std::string::npos;
}

}  // namespace

std::string ContainerEnding(const std::string& path) {
  std::string upper = path;
  UpperCaseText(upper);
  // The containers of today's clips, by the end of the name; the movie
  // device opens them by the same endings.
  for (const char* ending : {".MP4", ".MKV", ".WEBM", ".MOV"}) {
    const std::size_t length = std::char_traits<char>::length(ending);
    if (upper.size() >= length && upper.compare(upper.size() - length, length, ending) == 0) {
      // Cut from path, not from upper, so "clip.Mp4" gives ".Mp4"; upper-casing keeps the length,
      // so positions agree.
      return path.substr(path.size() - length);
    }
  }
  return {};
}

bool IsMoviePath(const std::string& path) {
  std::string upper = path;
  UpperCaseText(upper);
  // ".AVI" counts anywhere, the other endings only at the end: "a.avi.bmp" is a movie, "a.mp4.bmp"
  // is not.
  return upper.find(".AVI") != std::string::npos || !ContainerEnding(upper).empty();
}

bool IsMovieEntry() { return IsMoviePath(TheShowSettings.ImagePath); }

ShowSettings ParseEntry(const ImageList& list, int index, const ShowSettings& before) {
  ShowSettings settings = before;
  settings.IsMovie = false;
  // Keeps the access within Entries; Count is not consulted here.
  const bool inRange = index >= 1 && index <= MAX_IMAGES;
  const std::string entry = inRange ? list.Entries[static_cast<std::size_t>(index)] : std::string();

  settings.BackColor.Red = EntryField(entry, 1);
  settings.BackColor.Green = EntryField(entry, 2);
  settings.BackColor.Blue = EntryField(entry, 3);
  settings.Seconds = EntryField(entry, 4);
  settings.ImagePath = EntryPath(entry);

  if (IsMoviePath(settings.ImagePath)) {
    settings.IsMovie = true;
  } else {
    // The words are looked for in the whole text, path included, and case
    // matters: that is how the entries have always been read.
    settings.DelayMs = EntryField(entry, 5);
    settings.Flip = HasWord(entry, "Flip");
    settings.Twirl = HasWord(entry, "Twirl");
    settings.Invert = HasWord(entry, "Invert");
    settings.Floating = HasWord(entry, "Floating");
    settings.Centered = HasWord(entry, "Centered");
    settings.LeftRight = HasWord(entry, "Left-Right");
    settings.FadeOut = HasWord(entry, "FadeOut");
    settings.Wipe = HasWord(entry, "Wipe");
    settings.DropOut = HasWord(entry, "DropOut");
  }
  // Set for movies too, so that no offset carries over from the entry before.
  settings.Location = EntryLocation(entry);
  return settings;
}

std::int16_t NextEntryIndex(const ImageList& list, int index) {
  const int next = index + 1;
  // With Count 3, index 2 gives 3 and index 3 gives 1; an empty list gives 1 as well.
  return static_cast<std::int16_t>(next > list.Count || next < 1 ? 1 : next);
}

void ParseCurrentEntry() {
  ImageList& list = TheImageList;
  TheShowSettings = ParseEntry(list, list.Current, TheShowSettings);
  // Must follow the parse, which reads Current; StoredDataEnd then takes Current as the entry
  // after the parsed one.
  list.Current = NextEntryIndex(list, list.Current);
}
