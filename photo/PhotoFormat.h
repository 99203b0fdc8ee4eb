// Which photo format a file's first bytes announce. The name of the file
// plays no part: a JPEG named .bmp is a JPEG, a BMP named .jpg a BMP.
#pragma once

#include <cstddef>
#include <cstdint>

enum class PhotoFormat { None, Jpeg, Png, Gif, Webp, Tiff };

// The format of the bytes that begin a file (count of them; 12 are enough
// for every format).
PhotoFormat SniffPhoto(const std::uint8_t* bytes, std::size_t count);

// The number of first bytes SniffPhoto needs to tell every format.
constexpr std::size_t PHOTO_SNIFF_BYTES = 12;
