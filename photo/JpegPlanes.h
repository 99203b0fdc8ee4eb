// A JPEG read straight into its Y, Cb and Cr planes (or its one grey
// plane) by libjpeg, at a half, a quarter or an eighth when asked: the
// planes FFmpeg's JPEG decoder would give, without loading libavcodec and
// its dependencies, which take tens of milliseconds to open. Only what it
// reads cleanly is taken: another colour space (CMYK, Adobe RGB), an
// unusual sampling, or anything libjpeg warns about is left to FFmpeg.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" {
#include <libavutil/pixfmt.h>
}

struct JpegPlanes {
  int Width = 0;  // of the picture read, after the reduction
  int Height = 0;
  AVPixelFormat Format = AV_PIX_FMT_NONE;  // a full-range YUV layout, or GRAY8
  int Count = 0;                           // planes: 3, or 1 for grey
  // Each plane with rows of Stride bytes, padded past the picture's edges
  // to whole blocks, so that readers may overrun a row a little.
  std::vector<std::uint8_t> Plane[3];
  int Stride[3] = {0, 0, 0};
};

// Reads data at a reduction of 1 / 2^lowres (lowres 0 to 3) into *planes.
// False when the JPEG is one to leave to FFmpeg (see above), or cannot be
// read at all.
bool ReadJpegPlanes(const std::uint8_t* data, std::size_t size, int lowres, JpegPlanes* planes);
