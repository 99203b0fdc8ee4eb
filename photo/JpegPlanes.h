// A JPEG read straight into its Y, Cb and Cr planes (or its one grey
// plane) by libjpeg, a band of rows at a time, at a half, a quarter or an
// eighth when asked: the planes FFmpeg's JPEG decoder would give, without loading libavcodec and
// its dependencies, which take tens of milliseconds to open. Only what it
// reads cleanly is taken: another colour space (CMYK, Adobe RGB), an
// unusual sampling, or anything libjpeg warns about is left to FFmpeg.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

extern "C" {
#include <libavutil/pixfmt.h>
}

struct JpegPlanes {
  int Width = 0;  // of the picture read, after the reduction
  int Height = 0;
  AVPixelFormat Format = AV_PIX_FMT_NONE;  // a full-range YUV layout, or GRAY8
  int Count = 0;                           // planes: 3, or 1 for grey
  // One band of each plane, as libjpeg writes it: whole blocks across, the
  // rows Stride bytes apart, padded past the picture's edge so that readers
  // may overrun a row a little.
  std::vector<std::uint8_t> Plane[3];
  int Stride[3] = {0, 0, 0};
};

// Rows First to First + Count - 1 of the picture read (Count rows of luma
// and the chroma rows they take), in the planes' band.
struct JpegBand {
  int First = 0;
  int Count = 0;
  const std::uint8_t* Data[3] = {nullptr, nullptr, nullptr};
  int Linesize[3] = {0, 0, 0};
};

// Reads data at a reduction of 1 / 2^lowres (lowres 0 to 3), a band of
// rows at a time, top to bottom: begin is called once *planes has the
// picture's size and layout, then band for each band (the planes hold one
// band, never the whole picture). False when the JPEG is one to leave to
// FFmpeg (see above) or cannot be read at all, found before begin or at
// any point after (a warning at its end, say), or when begin or band
// returns false.
bool ReadJpegBands(const std::uint8_t* data, std::size_t size, int lowres, JpegPlanes* planes,
                   const std::function<bool()>& begin, const std::function<bool(const JpegBand&)>& band);
