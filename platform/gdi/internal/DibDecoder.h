// Device-independent bitmaps: reading the header and colour table, and
// turning the pixel data (plain or run-length encoded) into a surface.
// Outside input: every read is checked against the sizes given.
#pragma once

#include "internal/Surface.h"

#include <array>
#include <cstddef>
#include <functional>

namespace gdi_internal {

struct DibFormat {
  int Width = 0;
  int Height = 0;  // rows, positive
  bool TopDown = false;
  int BitCount = 0;
  DWORD Compression = 0;
  std::size_t TableOffset = 0;   // where the colour table starts in the info block
  std::size_t TableEntries = 0;  // entries a depth of 8 or less uses
  bool CoreHeader = false;       // the 12-byte header, with 3-byte colour entries
  DWORD Masks[3] = {0, 0, 0};    // red, green, blue of 16- and 32-bit pixels
};

// Reads the header at the start of info; false when infoSize cannot hold
// it or the format is not one this decoder reads.
bool ReadDibFormat(const BYTE* info, std::size_t infoSize, DibFormat* format);

using ColourTable = std::array<Pixel, 256>;
// The colour table: RGB entries, or (DIB_PAL_COLORS) 16-bit indices that
// paletteColour turns into pixels. Entries beyond infoSize or beyond the
// table are black.
ColourTable ReadColourTable(const DibFormat& format, const BYTE* info, std::size_t infoSize,
                            bool paletteIndices,
                            const std::function<Pixel(unsigned)>& paletteColour);

// Decodes the DIB rows startScan to startScan + scanLines - 1 (counted from
// the first stored row; bits starts at row startScan) into image, which
// has the DIB's width and height. Run-length data always describes the
// whole bitmap. Pixels the data does not reach are left as they were.
// Returns the number of rows the data reached.
int DecodeDib(const DibFormat& format, const ColourTable& colours, const BYTE* bits,
              std::size_t bitsSize, int startScan, int scanLines, Surface& image);

// Copies the whole plain DIB at bits (1, 4, 8 bits: one index a byte; 24
// bits: red, green, blue) into image, a packed surface of its size; bits
// holds every row.
void PackDib(const DibFormat& format, const BYTE* bits, Surface& image);

}  // namespace gdi_internal
