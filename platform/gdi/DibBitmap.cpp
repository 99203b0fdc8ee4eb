// CreateDIBitmap and SetDIBits over the DIB decoder.
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Objects.h"
#include "internal/DibDecoder.h"
#include "internal/Target.h"

#include <algorithm>
#include <cstring>
#include <memory>

using namespace gdi_internal;

namespace {

// Decodes the DIB of info and bits into image, whose size may differ from
// the DIB's (the overlap at the top left is kept).
bool Decode(HPALETTE palette, const BITMAPINFO* info, std::size_t infoSize, UINT usage,
            const void* bits, std::size_t bitsSize, UINT startScan, UINT scanLines, Surface& image,
            const char* function, int* rows) {
  const BYTE* infoBytes = reinterpret_cast<const BYTE*>(info);
  DibFormat format;
  if ((usage != DIB_RGB_COLORS && usage != DIB_PAL_COLORS) ||
      !ReadDibFormat(infoBytes, infoSize, &format)) {
    ReportOnce(function, "DIB format not supported");
    return false;
  }
  const ColourTable colours = ReadColourTable(
      format, infoBytes, infoSize, usage == DIB_PAL_COLORS,
      [palette](unsigned index) { return PixelFromColor(PaletteColor(palette, index)); });
  const BYTE* data = static_cast<const BYTE*>(bits);
  const int start = static_cast<int>(std::min<UINT>(startScan, MAX_SURFACE_SIDE));
  const int lines = static_cast<int>(std::min<UINT>(scanLines, MAX_SURFACE_SIDE));
  if (format.Width == image.Width && format.Height == image.Height) {
    *rows = DecodeDib(format, colours, data, bitsSize, start, lines, image);
  } else {
    Surface whole;
    if (!AllocateSurface(whole, format.Width, format.Height, SCREEN_BITS_PIXEL)) return false;
    *rows = DecodeDib(format, colours, data, bitsSize, start, lines, whole);
    const int w = std::min(whole.Width, image.Width);
    for (int y = 0; y < std::min(whole.Height, image.Height); ++y) {
      std::memcpy(image.Pixels.data() + static_cast<std::size_t>(y) * image.Width,
                  whole.Pixels.data() + static_cast<std::size_t>(y) * whole.Width,
                  static_cast<std::size_t>(w) * sizeof(Pixel));
    }
  }
  if (image.BitsPixel == 1) {
    for (Pixel& p : image.Pixels) p = MonoFromPixel(p);
  }
  return true;
}

// The bitmap last made whole from a DIB of 8 or 24 bits. One made again
// from the same pixels while it lives (as the show renews its first frame
// from the picture it loaded) shares its packed bytes and the name of
// their content, instead of a copy of its own: the bytes are never
// changed, and a slot that expanded them serves both.
struct LastPacked {
  const void* Bits = nullptr;
  int Width = 0;
  int Height = 0;
  int BitCount = 0;
  bool TopDown = false;
  ColourTable Colours{};
  std::weak_ptr<PackedByteVector> Bytes;
  std::uint64_t Serial = 0;
};

LastPacked& Last() {
  static LastPacked last;
  return last;
}

// Whether the DIB's rows are those of bytes, as PackDib writes them.
bool SameRows(const DibFormat& format, const BYTE* bits, std::size_t stride, const PackedByteVector& bytes) {
  const std::size_t row = static_cast<std::size_t>(format.Width) * (format.BitCount == 24 ? 3 : 1);
  for (int r = 0; r < format.Height; ++r) {
    const int y = format.TopDown ? r : format.Height - 1 - r;
    if (std::memcmp(bits + static_cast<std::size_t>(r) * stride, bytes.data() + static_cast<std::size_t>(y) * row,
                    row) != 0) {
      return false;
    }
  }
  return true;
}

// Gives image the packed content of the last DIB made whole, when this one
// has the same pixels and that content still lives.
bool ShareLastPacked(const DibFormat& format, const ColourTable& colours, const BYTE* bits, std::size_t stride,
                     Packing packing, Surface& image) {
  const LastPacked& last = Last();
  if (last.Bits != bits || last.Width != format.Width || last.Height != format.Height ||
      last.BitCount != format.BitCount || last.TopDown != format.TopDown || last.Colours != colours) {
    return false;
  }
  std::shared_ptr<PackedByteVector> bytes = last.Bytes.lock();
  if (!bytes || !SameRows(format, bits, stride, *bytes)) return false;
  ReleasePackedContent(image);
  image.Pixels.clear();
  image.Width = format.Width;
  image.Height = format.Height;
  image.BitsPixel = SCREEN_BITS_PIXEL;
  image.Packed = packing;
  image.PackedBytes = std::move(bytes);
  image.Colours = colours;
  image.PackedSerial = last.Serial;
  return true;
}

// A whole plain DIB of 1, 4, 8 or 24 bits whose pixel data reaches every
// row is kept packed (see Surface.h); false leaves image alone, for the
// ordinary decode.
bool DecodePacked(HPALETTE palette, const BITMAPINFO* info, std::size_t infoSize, UINT usage,
                  const void* bits, std::size_t bitsSize, const DibFormat& size, Surface& image) {
  const BYTE* infoBytes = reinterpret_cast<const BYTE*>(info);
  DibFormat format;
  if ((usage != DIB_RGB_COLORS && usage != DIB_PAL_COLORS) || !ReadDibFormat(infoBytes, infoSize, &format)) {
    return false;
  }
  const bool indexed = format.BitCount == 1 || format.BitCount == 4 || format.BitCount == 8;
  if (format.Compression != BI_RGB || (!indexed && format.BitCount != 24) || format.Width != size.Width ||
      format.Height != size.Height) {
    return false;
  }
  const std::size_t stride = (static_cast<std::size_t>(format.Width) * format.BitCount + 31) / 32 * 4;
  if (bitsSize / stride < static_cast<std::size_t>(format.Height)) return false;
  const Packing packing = indexed ? Packing::Indexed : Packing::Rgb24;
  ColourTable colours{};
  if (indexed) {
    colours = ReadColourTable(format, infoBytes, infoSize, usage == DIB_PAL_COLORS,
                              [palette](unsigned index) { return PixelFromColor(PaletteColor(palette, index)); });
  }
  const BYTE* pixels = static_cast<const BYTE*>(bits);
  const bool shareable = format.BitCount == 8 || format.BitCount == 24;
  if (shareable && ShareLastPacked(format, colours, pixels, stride, packing, image)) return true;
  if (!AllocatePackedSurface(image, format.Width, format.Height, packing)) return false;
  image.Colours = colours;
  PackDib(format, pixels, image);
  if (shareable) {
    Last() = LastPacked{bits,    format.Width,      format.Height, format.BitCount, format.TopDown,
                        colours, image.PackedBytes, image.PackedSerial};
  }
  return true;
}

HPALETTE PaletteOf(HDC dc) {
  if (dc == nullptr) return GetStockObject(DEFAULT_PALETTE);
  DcRecord* record = FindDc(dc, "CreateDIBitmap");
  return record ? record->State.Palette : nullptr;
}

}  // namespace

HBITMAP CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       const BITMAPINFO* info, UINT usage, std::size_t infoSize,
                       std::size_t bitsSize) {
  if (dc != nullptr && FindDc(dc, "CreateDIBitmap") == nullptr) return nullptr;
  if (header == nullptr) return nullptr;
  // The bitmap's size comes from header, which is often info itself.
  const BYTE* headerBytes = reinterpret_cast<const BYTE*>(header);
  const std::size_t headerSize = static_cast<const void*>(header) == static_cast<const void*>(info)
                                     ? infoSize
                                     : (header->biSize == 12 ? 12 : sizeof(BITMAPINFOHEADER));
  DibFormat size;
  if (!ReadDibFormat(headerBytes, headerSize, &size)) {
    ReportOnce("CreateDIBitmap", "bad bitmap header");
    return nullptr;
  }
  BitmapData data;
  if ((init & CBM_INIT) && info != nullptr && bits != nullptr &&
      DecodePacked(PaletteOf(dc), info, infoSize, usage, bits, bitsSize, size, data.Image)) {
    return AddObject(std::move(data));
  }
  if (!AllocateSurface(data.Image, size.Width, size.Height, SCREEN_BITS_PIXEL)) {
    ReportOnce("CreateDIBitmap", "bad bitmap size");
    return nullptr;
  }
  if (init & CBM_INIT) {
    int rows = 0;
    if (info == nullptr || bits == nullptr ||
        !Decode(PaletteOf(dc), info, infoSize, usage, bits, bitsSize, 0,
                static_cast<UINT>(size.Height), data.Image, "CreateDIBitmap", &rows)) {
      return nullptr;
    }
  }
  return AddObject(std::move(data));
}

int SetDIBits(HDC dc, HBITMAP bitmap, UINT startScan, UINT scanLines, const void* bits,
              const BITMAPINFO* info, UINT usage, std::size_t infoSize, std::size_t bitsSize) {
  if (dc != nullptr && FindDc(dc, "SetDIBits") == nullptr) return 0;
  BitmapData* data = FindObjectOf<BitmapData>(bitmap, "SetDIBits");
  if (data == nullptr || info == nullptr || bits == nullptr || !Unpack(data->Image)) return 0;
  HPALETTE palette = dc ? FindDc(dc, "SetDIBits")->State.Palette : GetStockObject(DEFAULT_PALETTE);
  int rows = 0;
  if (!Decode(palette, info, infoSize, usage, bits, bitsSize, startScan, scanLines, data->Image,
              "SetDIBits", &rows)) {
    return 0;
  }
  return rows;
}
