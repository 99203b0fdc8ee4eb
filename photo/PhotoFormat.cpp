#include "photo/PhotoFormat.h"

#include <cstring>

namespace {

bool Starts(const std::uint8_t* bytes, std::size_t count, const char* magic, std::size_t length,
            std::size_t at = 0) {
  return count >= at + length && std::memcmp(bytes + at, magic, length) == 0;
}

}  // namespace

PhotoFormat SniffPhoto(const std::uint8_t* bytes, std::size_t count) {
  // A JPEG starts with its start-of-image marker and the next marker.
  if (Starts(bytes, count, "\xFF\xD8\xFF", 3)) return PhotoFormat::Jpeg;
  if (Starts(bytes, count, "\x89PNG\r\n\x1A\n", 8)) return PhotoFormat::Png;
  if (Starts(bytes, count, "GIF87a", 6) || Starts(bytes, count, "GIF89a", 6)) return PhotoFormat::Gif;
  if (Starts(bytes, count, "RIFF", 4) && Starts(bytes, count, "WEBP", 4, 8)) return PhotoFormat::Webp;
  // Little- and big-endian TIFF (the classic form; BigTIFF is not read).
  if (Starts(bytes, count, "II*\0", 4) || Starts(bytes, count, "MM\0*", 4)) return PhotoFormat::Tiff;
  return PhotoFormat::None;
}
