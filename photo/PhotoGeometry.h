// The geometry of a photo on its way to the show: the eight EXIF
// orientations, read from the file with a bounded parser of our own, and
// the fit rule.
#pragma once

#include "photo/PhotoFormat.h"

#include <cstddef>
#include <cstdint>

// The EXIF orientation of a JPEG (its APP1 "Exif" segment) or a TIFF (its
// first directory): 1 to 8, and 1 when there is none or it is damaged.
// Reads nothing beyond size.
int ReadOrientation(PhotoFormat format, const std::uint8_t* data, std::size_t size);

// The width and height of a JPEG from its frame header; false without one
// before the scan.
bool ReadJpegSize(const std::uint8_t* data, std::size_t size, int* width, int* height);

// True when a JPEG's scan is followed by its end marker: FFmpeg shows
// what it has of a cut-off file, but a cut-off file is a damaged one.
bool JpegHasEnd(const std::uint8_t* data, std::size_t size);

// Orientations 5 to 8 turn the picture a quarter: width and height swap.
bool OrientationSwapsSides(int orientation);

// Where the pixel at (x, y) of the stored picture, width x height, lands
// in the upright picture (whose width and height are swapped for 5 to 8).
void OrientPoint(int orientation, int width, int height, int x, int y, int* uprightX, int* uprightY);

struct FitSize {
  int Width = 0;
  int Height = 0;
};

// The size at which an upright picture of width x height is shown: within
// the screen and within maxPixels (none when 0), keeping its proportions,
// never larger than it is; at least one pixel each way.
FitSize FitPicture(int width, int height, int screenWidth, int screenHeight, std::int64_t maxPixels);
