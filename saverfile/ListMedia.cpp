/*
 * Finds out whether a made saver's list holds photos or movies. PeekListMedia works in a fixed
 * order, since each step needs the one before: the layout gives the stamp's place, the stamp the
 * trailer's offset, the trailer the list. It then walks the entries, telling a movie by its path
 * alone and a photo by the first bytes of its file, which IsPhotoEntry locates.
 */
#include "saverfile/ListMedia.h"

#include "photo/PhotoFormat.h"
#include "platform/kernel/File.h"
#include "saverfile/ByteSource.h"
#include "saverfile/EntryText.h"
#include "saverfile/ImageTrailer.h"
#include "saverfile/InputFile.h"
#include "saverfile/ParseEntry.h"
#include "saverfile/SaverLayout.h"

#include <array>
#include <cstdint>
#include <optional>

#include <sys/stat.h>

namespace {

bool BeginsAsPhoto(const ByteSource& source, std::uint64_t offset) {
  std::array<std::uint8_t, PHOTO_SNIFF_BYTES> head{};
  // The read is tested first, so SniffPhoto never judges the zeros that head starts with.
  return source.ReadAt(offset, head.data(), head.size()) && SniffPhoto(head.data(), head.size()) != PhotoFormat::None;
}

// An image entry's file: stored in the program at its Location, or its own.
bool IsPhotoEntry(const std::string& entry, const ByteSource& program) {
  const std::int32_t location = EntryLocation(entry);
  // EntryLocation gives 0 for a missing or malformed number, so such an entry falls through to its
  // path.
  if (location > 0) return BeginsAsPhoto(program, static_cast<std::uint64_t>(location));
  const std::string path = EntryPath(entry);
  if (path.empty()) return false;  // the built-in picture: a bitmap
  // Only a regular file: opening a pipe or a device could wait forever.
  struct stat facts {};
  if (::stat(path.c_str(), &facts) != 0 || !S_ISREG(facts.st_mode)) return false;
  const InputFile file(path);
  if (!file.IsOpen()) return false;
  const FileSource source(file.Handle());
  return source.Valid() && BeginsAsPhoto(source, 0);
}

}  // namespace

ListMedia PeekListMedia(const std::string& programPath) {
  ListMedia media;
  const InputFile file(programPath);
  if (!file.IsOpen()) return media;
  const std::optional<ProgramLayout> layout = ReadProgramLayout(file.Handle());
  const FileSource program(file.Handle());
  if (!layout || !program.Valid()) return media;
  std::array<std::uint8_t, SAVER_STAMP_SIZE> stampBytes{};
  if (!program.ReadAt(static_cast<std::uint64_t>(layout->StampOffset), stampBytes.data(), stampBytes.size())) {
    return media;
  }
  const SaverStamp stamp = StampFromBytes(stampBytes);
  if (!stamp.IsMadeSaver()) return media;
  const std::optional<ImageList> list = PeekImageTrailer(programPath, stamp.TrailerOffset());
  if (!list) return media;
  // Nothing is put into media before this point, so each return above gives an empty list and both
  // flags false.
  media.List = *list;
  media.Program.ProgramPath = programPath;
  media.Program.IsMadeSaver = true;
  media.Program.TrailerOffset = stamp.TrailerOffset();
  media.Program.ProgramImageSize = layout->ImageSize;
  // Once a photo is found no further entry's file is opened, but the remaining paths are still
  // tested for movies.
  for (int k = 1; k <= list->Count && k <= MAX_IMAGES; ++k) {
    const std::string& entry = list->Entries[static_cast<std::size_t>(k)];
    if (IsMoviePath(EntryPath(entry))) {
      media.Movies = true;
    } else if (!media.Photos) {
      media.Photos = IsPhotoEntry(entry, program);
    }
  }
  return media;
}
