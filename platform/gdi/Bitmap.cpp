// Device-dependent bitmaps: compatible and plain bitmaps and their bits.
#include "platform/gdi/Bitmap.h"

#include "platform/gdi/Objects.h"
#include "internal/Records.h"

#include <algorithm>
#include <cstring>

using namespace gdi_internal;

namespace {

// A colour bitmap holds no pixels until something draws into it.
HBITMAP MakeBitmap(int width, int height, int bitsPixel, const char* function) {
  BitmapData data;
  // A one-bit bitmap gets its surface from AllocateSurface at once, while any other depth starts
  // as a uniform black surface. That is why the functions below call Unpack before they touch
  // Pixels.
  const bool made = bitsPixel == 1 ? AllocateSurface(data.Image, width, height, bitsPixel)
                                   : AllocateUniformSurface(data.Image, width, height, PIXEL_BLACK);
  if (!made) {
    ReportOnce(function, "bad bitmap size");
    return nullptr;
  }
  return AddObject(std::move(data));
}

// Monochrome rows are padded to whole 16-bit words: a width of 16 takes 2 bytes, a width of 17
// takes 4. Colour rows are 4 bytes a pixel and need no padding.
std::size_t RowBytes(const Surface& image) {
  return image.BitsPixel == 1 ? static_cast<std::size_t>((image.Width + 15) / 16 * 2)
                              : static_cast<std::size_t>(image.Width) * 4;
}

// Capping at both the caller's count and the size of the image keeps the copies below inside both
// buffers.
std::size_t TotalBytes(const Surface& image, std::size_t count) {
  return std::min(count, RowBytes(image) * static_cast<std::size_t>(image.Height));
}

// The pixels in the CreateBitmap layout, at most count bytes. 32-bit rows
// are the pixels themselves (little-endian 0x00RRGGBB); monochrome rows
// hold a bit a pixel, the leftmost in bit 7, white set.
LONG ReadBits(const Surface& image, BYTE* bytes, std::size_t count) {
  const std::size_t total = TotalBytes(image, count);
  if (image.BitsPixel != 1) {
    std::memcpy(bytes, image.Pixels.data(), total);
    return static_cast<LONG>(total);
  }
  // In memory a monochrome surface also holds one Pixel per pixel, so the bits are packed here
  // byte by byte, which lets the copy stop at any count.
  const std::size_t rowBytes = RowBytes(image);
  for (std::size_t i = 0; i < total; ++i) {
    const Pixel* row = image.Pixels.data() + (i / rowBytes) * static_cast<std::size_t>(image.Width);
    // For a width of 20 a row has 4 bytes, so byte 6 lies in row 1 and starts at pixel 16. Pixels
    // 16 to 19 go into bits 7 to 4, and the other bits, being padding, stay 0.
    const int x0 = static_cast<int>(i % rowBytes * 8);
    BYTE b = 0;
    for (int bit = 0; bit < 8 && x0 + bit < image.Width; ++bit) {
      if (row[x0 + bit] != PIXEL_BLACK) b |= static_cast<BYTE>(0x80 >> bit);
    }
    bytes[i] = b;
  }
  return static_cast<LONG>(total);
}

// The reverse of ReadBits, in the same layout. A count smaller than the image changes only its
// beginning and leaves the remaining pixels as they were.
LONG WriteBits(Surface& image, const BYTE* bytes, std::size_t count) {
  const std::size_t total = TotalBytes(image, count);
  if (image.BitsPixel != 1) {
    std::memcpy(image.Pixels.data(), bytes, total);
    // The count may end inside a pixel, so it is rounded up: 6 bytes touch 2 pixels. The mask then
    // clears whatever the caller had in the unused top byte, keeping the pixels in the form
    // 0x00RRGGBB.
    const std::size_t touched = std::min(image.Pixels.size(), (total + 3) / 4);
    for (std::size_t i = 0; i < touched; ++i) image.Pixels[i] &= PIXEL_WHITE;
    return static_cast<LONG>(total);
  }
  const std::size_t rowBytes = RowBytes(image);
  for (std::size_t i = 0; i < total; ++i) {
    Pixel* row = image.Pixels.data() + (i / rowBytes) * static_cast<std::size_t>(image.Width);
    const int x0 = static_cast<int>(i % rowBytes * 8);
    for (int bit = 0; bit < 8 && x0 + bit < image.Width; ++bit) {
      row[x0 + bit] = (bytes[i] & (0x80 >> bit)) ? PIXEL_WHITE : PIXEL_BLACK;
    }
  }
  return static_cast<LONG>(total);
}

}  // namespace

// A null dc gives the depth of the screen. A memory DC gives the depth of the bitmap selected into
// it, so with a monochrome bitmap selected the new one is monochrome as well. Any other DC, or a
// memory DC whose bitmap is not found, falls back to the screen's depth.
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
  int bitsPixel = SCREEN_BITS_PIXEL;
  if (dc != nullptr) {
    DcRecord* record = FindDc(dc, "CreateCompatibleBitmap");
    if (record == nullptr) return nullptr;
    if (record->Kind == DcKind::Memory) {
      GdiObject* selected = FindObject(record->State.Bitmap);
      if (BitmapData* bitmap = selected ? selected->As<BitmapData>() : nullptr) {
        bitsPixel = bitmap->Image.BitsPixel;
      }
    }
  }
  return MakeBitmap(width, height, bitsPixel, "CreateCompatibleBitmap");
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
  if (planes != 1 || (bitsPerPixel != 1 && bitsPerPixel != 32)) {
    ReportOnce("CreateBitmap", "only 1 and 32 bits a pixel in one plane");
    return nullptr;
  }
  HBITMAP bitmap = MakeBitmap(width, height, static_cast<int>(bitsPerPixel), "CreateBitmap");
  if (bitmap && bits) {
    Surface& image = FindObject(bitmap)->As<BitmapData>()->Image;
    // A new colour bitmap has no pixels to write into until it is unpacked. If that fails the
    // bitmap is deleted, as the caller gets null and could never free it.
    if (!Unpack(image)) {
      DeleteObject(bitmap);
      return nullptr;
    }
    // The whole image is read from bits, so the caller's buffer must include the row padding: a
    // monochrome bitmap of 17 x 2 takes 8 bytes.
    WriteBits(image, static_cast<const BYTE*>(bits),
              RowBytes(image) * static_cast<std::size_t>(image.Height));
  }
  return bitmap;
}

LONG GetBitmapBits(HBITMAP bitmap, LONG count, void* bits) {
  BitmapData* data = FindObjectOf<BitmapData>(bitmap, "GetBitmapBits");
  // A negative count has to be turned away before the cast to size_t, which would make it huge.
  // Unpack comes last, so a refused call does not expand the bitmap.
  if (data == nullptr || bits == nullptr || count <= 0 || !Unpack(data->Image)) return 0;
  return ReadBits(data->Image, static_cast<BYTE*>(bits), static_cast<std::size_t>(count));
}

// Here count is unsigned and needs no sign test; 0 writes nothing and returns 0. Unpacking first
// gives the pixels outside a partial write their present colour.
LONG SetBitmapBits(HBITMAP bitmap, DWORD count, const void* bits) {
  BitmapData* data = FindObjectOf<BitmapData>(bitmap, "SetBitmapBits");
  if (data == nullptr || bits == nullptr || !Unpack(data->Image)) return 0;
  return WriteBits(data->Image, static_cast<const BYTE*>(bits), count);
}
