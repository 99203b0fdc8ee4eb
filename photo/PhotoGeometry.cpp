#include "photo/PhotoGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr std::uint16_t ORIENTATION_TAG = 0x0112;
constexpr std::uint16_t SHORT_TYPE = 3;

// A reader of a TIFF structure in either byte order; every read outside
// the bytes gives 0.
struct TiffBytes {
  const std::uint8_t* Data;
  std::size_t Size;
  bool BigEndian;

  std::uint32_t U16(std::size_t at) const {
    if (at > Size || Size - at < 2) return 0;
    return BigEndian ? (Data[at] << 8) | Data[at + 1] : Data[at] | (Data[at + 1] << 8);
  }
  std::uint32_t U32(std::size_t at) const {
    if (at > Size || Size - at < 4) return 0;
    const std::uint32_t high = U16(at);
    const std::uint32_t low = U16(at + 2);
    return BigEndian ? (high << 16) | low : (low << 16) | high;
  }
};

// The orientation in the first directory of a TIFF structure.
int TiffOrientation(const std::uint8_t* data, std::size_t size) {
  if (size < 8) return 1;
  bool bigEndian = false;
  if (std::memcmp(data, "MM", 2) == 0) {
    bigEndian = true;
  } else if (std::memcmp(data, "II", 2) != 0) {
    return 1;
  }
  const TiffBytes tiff{data, size, bigEndian};
  if (tiff.U16(2) != 42) return 1;
  const std::size_t directory = tiff.U32(4);
  if (directory < 8 || directory > size || size - directory < 2) return 1;
  const std::size_t entries = tiff.U16(directory);
  // A directory that claims more entries than the bytes hold is read as
  // far as they go.
  const std::size_t room = (size - directory - 2) / 12;
  for (std::size_t i = 0; i < std::min(entries, room); ++i) {
    const std::size_t at = directory + 2 + 12 * i;
    if (tiff.U16(at) != ORIENTATION_TAG) continue;
    if (tiff.U16(at + 2) != SHORT_TYPE || tiff.U32(at + 4) != 1) return 1;
    const int value = static_cast<int>(tiff.U16(at + 8));
    return value >= 1 && value <= 8 ? value : 1;
  }
  return 1;
}

std::uint32_t Be16(const std::uint8_t* p) { return (static_cast<std::uint32_t>(p[0]) << 8) | p[1]; }

// Walks the segments of a JPEG up to its scan and calls visit(marker,
// segment, length) for each; visit returns true to stop. Returns where
// the first scan's header starts, or 0 when the walk ends before one.
template <typename Visit>
std::size_t WalkJpeg(const std::uint8_t* data, std::size_t size, Visit visit) {
  if (size < 4 || data[0] != 0xFF || data[1] != 0xD8) return 0;
  std::size_t at = 2;
  while (at + 1 < size) {
    if (data[at] != 0xFF) return 0;
    // Fill bytes before a marker.
    while (at + 1 < size && data[at + 1] == 0xFF) ++at;
    if (at + 1 >= size) return 0;
    const std::uint8_t marker = data[at + 1];
    at += 2;
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) continue;  // markers without a segment
    if (marker == 0xDA) return at;
    if (marker == 0xD9) return 0;
    if (at + 2 > size) return 0;
    const std::size_t length = Be16(data + at);
    if (length < 2 || length > size - at) return 0;
    if (visit(marker, data + at + 2, length - 2)) return 0;
    at += length;
  }
  return 0;
}

}  // namespace

int ReadOrientation(PhotoFormat format, const std::uint8_t* data, std::size_t size) {
  if (format == PhotoFormat::Tiff) return TiffOrientation(data, size);
  if (format != PhotoFormat::Jpeg) return 1;
  int orientation = 1;
  WalkJpeg(data, size, [&](std::uint8_t marker, const std::uint8_t* segment, std::size_t length) {
    if (marker != 0xE1 || length < 6 || std::memcmp(segment, "Exif\0\0", 6) != 0) return false;
    orientation = TiffOrientation(segment + 6, length - 6);
    return true;
  });
  return orientation;
}

bool ReadJpegSize(const std::uint8_t* data, std::size_t size, int* width, int* height) {
  bool found = false;
  WalkJpeg(data, size, [&](std::uint8_t marker, const std::uint8_t* segment, std::size_t length) {
    // The frame headers: C0 to CF but for C4 (tables), C8 (reserved) and
    // CC (arithmetic conditioning).
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (!frame || length < 5) return false;
    *height = static_cast<int>(Be16(segment + 1));
    *width = static_cast<int>(Be16(segment + 3));
    found = true;
    return true;
  });
  return found;
}

bool JpegHasEnd(const std::uint8_t* data, std::size_t size) {
  const std::size_t scan = WalkJpeg(data, size, [](std::uint8_t, const std::uint8_t*, std::size_t) { return false; });
  if (scan == 0) return false;
  // In the coded data a 0xFF byte is followed by 0 or a restart marker, so
  // FF D9 after the first scan is the end (a thumbnail's end lies before).
  // Looked for from the file's end, where it nearly always is: whether one
  // is there does not depend on the way it is looked for.
  for (std::size_t at = size - 1; at > scan; --at) {
    if (data[at] == 0xD9 && data[at - 1] == 0xFF) return true;
  }
  return false;
}

bool OrientationSwapsSides(int orientation) { return orientation >= 5 && orientation <= 8; }

void OrientPoint(int orientation, int width, int height, int x, int y, int* uprightX, int* uprightY) {
  switch (orientation) {
    case 2:  // mirrored left to right
      *uprightX = width - 1 - x;
      *uprightY = y;
      return;
    case 3:  // turned half round
      *uprightX = width - 1 - x;
      *uprightY = height - 1 - y;
      return;
    case 4:  // mirrored top to bottom
      *uprightX = x;
      *uprightY = height - 1 - y;
      return;
    case 5:  // the first row is the left column, the first column the top row
      *uprightX = y;
      *uprightY = x;
      return;
    case 6:  // stored turned a quarter to the left: turned a quarter to the right
      *uprightX = height - 1 - y;
      *uprightY = x;
      return;
    case 7:  // the first row is the right column, the first column the bottom row
      *uprightX = height - 1 - y;
      *uprightY = width - 1 - x;
      return;
    case 8:  // stored turned a quarter to the right: turned a quarter to the left
      *uprightX = y;
      *uprightY = width - 1 - x;
      return;
    default:
      *uprightX = x;
      *uprightY = y;
      return;
  }
}

FitSize FitPicture(int width, int height, int screenWidth, int screenHeight, std::int64_t maxPixels) {
  if (width <= 0 || height <= 0) return {};
  const std::int64_t w = width;
  const std::int64_t h = height;
  // The longer side is the one measured; the other follows, rounded down.
  const bool wide = w >= h;
  std::int64_t side = wide ? w : h;
  const auto other = [&](std::int64_t s) { return std::max<std::int64_t>(1, wide ? h * s / w : w * s / h); };
  // Within the screen: the side that meets its edge first decides.
  if (screenWidth > 0 && screenHeight > 0) {
    const std::int64_t byWidth = std::min<std::int64_t>(w, screenWidth);
    const std::int64_t byHeight = std::min<std::int64_t>(h, screenHeight);
    // The largest scale that keeps both within the screen.
    if (w * byHeight <= h * byWidth) {
      side = wide ? w * byHeight / h : byHeight;
    } else {
      side = wide ? byWidth : h * byWidth / w;
    }
  }
  side = std::max<std::int64_t>(1, side);
  // Within the pixel limit: from the square root's estimate down.
  if (maxPixels > 0 && side * other(side) > maxPixels) {
    const double scale = std::sqrt(static_cast<double>(maxPixels) / static_cast<double>(w * h));
    side = std::min(side, std::max<std::int64_t>(1, static_cast<std::int64_t>((wide ? w : h) * scale)));
    while (side > 1 && side * other(side) > maxPixels) --side;
  }
  const std::int64_t across = other(side);
  return wide ? FitSize{static_cast<int>(side), static_cast<int>(across)}
              : FitSize{static_cast<int>(across), static_cast<int>(side)};
}
