// Decoding a photo (JPEG, PNG, GIF, WebP, TIFF) into the block the show
// reads a 24-bit bitmap into: a 40-byte information header and the rows,
// bottom-up, each padded to four bytes. The picture is turned upright by
// its EXIF orientation, scaled down with an area filter to fit, and laid
// on the background colour where it is transparent.
#pragma once

#include "platform/ffmpeg/FrameBuffers.h"

#include <cstddef>
#include <cstdint>
#include <vector>

struct PhotoTarget {
  int ScreenWidth = 640;
  int ScreenHeight = 480;
  // At most this many pixels after the fit; 0: the screen alone decides
  // (the show's photos are fitted to the screen only).
  std::int64_t MaxPixels = 0;
  std::uint8_t BackRed = 0;
  std::uint8_t BackGreen = 0;
  std::uint8_t BackBlue = 0;
};

enum class PhotoError {
  None,
  NotAPhoto,  // the first bytes are those of no format read here
  TooLarge,   // more than MAX_DECODED_PIXELS, checked before it is decoded
  Damaged,    // the decoder refused it
  NoMemory,
};

// Decodes the size bytes at data into block (cleared on an error).
PhotoError DecodePhoto(const std::uint8_t* data, std::size_t size, const PhotoTarget& target,
                       std::vector<std::uint8_t>* block);
