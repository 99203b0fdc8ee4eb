/*
 * Turns a list entry into a bitmap with its palette and background brush. ChooseImageSource picks
 * a file and a byte range in it, and ReadImage loads that range into ImageBlock as a DIB without
 * its file header, decoding it first when it is a photo. BuildPalette then fills the palette
 * buffer from the block, and LoadImageBitmap makes the GDI objects from both. The results are
 * carried in the LoadedImage passed along, so CreateBackgroundBrush and ViewOf belong after a
 * load. The settings come mostly from TheShowSettings.
 */
#include "show/BitmapLoader.h"

#include "render/EffectLimits.h"

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Palette.h"
#include "platform/user/Dialog.h"
#include "photo/PhotoDecoder.h"
#include "photo/PhotoFormat.h"
#include "show/PhotoPrefetch.h"
#include "render/EffectPixels.h"
#include "show/ShowSession.h"
#include "saverfile/ImageTrailer.h"
#include "saverfile/ShowSettings.h"
#include "saverfile/StartupValues.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

namespace {

// The file header is read apart and left out of ImageBlock, so a block begins with its information
// header.
constexpr std::size_t FILE_HEADER_SIZE = 14;
constexpr std::size_t INFO_HEADER_SIZE = 40;

// Returns -1 when the file cannot be opened; a source given that size fails the extent check in
// ReadImageBlock, so callers need no check of their own.
std::int64_t FileLength(const std::string& path) {
  const HFILE file = OpenFile(path, OF_READ | OF_SHARE_DENY_NONE);
  if (file == HFILE_ERROR) return -1;
  const long long size = FileSize(file);
  _lclose(file);
  return size;
}

}  // namespace

PhotoTarget PhotoTargetOfShow() { return PhotoTargetOf(TheShowSettings); }

PhotoTarget PhotoTargetOf(const ShowSettings& show) {
  return PhotoTargetOf(show, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
}

PhotoTarget PhotoTargetOf(const ShowSettings& show, int width, int height) {
  PhotoTarget target;
  // A width or height of zero or less leaves both at PhotoTarget's own defaults, so the pixel
  // limit below is not worked out from an empty screen.
  if (width > 0 && height > 0) {
    target.ScreenWidth = width;
    target.ScreenHeight = height;
  }
  // Each flag counts as 0 or 1, so the sum runs from 0 to 6; the defaults, with Flip, Twirl and
  // Invert on, give 3. Floating, Centered and LeftRight do not count.
  const int effects = show.Flip + show.Twirl + show.Invert + show.FadeOut + show.Wipe + show.DropOut;
  target.MaxPixels =
      MaxPhotoPixelsForEffects(effects, std::int64_t{target.ScreenWidth} * target.ScreenHeight);
  const BackColorValue& c = show.BackColor;
  // The cast keeps the low 8 bits: 192 stays 192, but 256 would become 0.
  target.BackRed = static_cast<std::uint8_t>(c.Red);
  target.BackGreen = static_cast<std::uint8_t>(c.Green);
  target.BackBlue = static_cast<std::uint8_t>(c.Blue);
  return target;
}

namespace {

// Reads the whole extent from its start and decodes it for target.
PhotoError DecodeSource(HFILE file, const ImageSource& source, const PhotoTarget& target,
                        std::vector<std::uint8_t>* block) {
  std::vector<std::uint8_t> bytes;
  // The size comes from a file and can approach 4 GiB, so running out of memory is reported as an
  // error here and does not end the show.
  try {
    bytes.assign(static_cast<std::size_t>(source.Size), 0);
  } catch (const std::bad_alloc&) {
    return PhotoError::NoMemory;
  }
  // The callers have already read the first bytes to recognise the format, so the position must go
  // back to the start of the extent.
  if (_llseek(file, source.Offset, FILE_BEGIN) != source.Offset ||
      !ReadHuge(file, bytes.data(), static_cast<std::uint32_t>(source.Size))) {
    return PhotoError::Damaged;
  }
  return DecodePhoto(bytes.data(), bytes.size(), target, block);
}

bool ReadPhotoBlock(LoadedImage& image, HFILE file, const ImageSource& source) {
  if (source.Size > static_cast<std::int64_t>(UINT32_MAX)) return false;
  const PhotoTarget target = PhotoTargetOfShow();
  std::vector<std::uint8_t> block;
  PhotoError error = PhotoError::None;
  // Decoded ahead while the entry before showed, or now.
  if (!TakePrefetchedPhoto(source, target, &block, &error)) error = DecodeSource(file, source, target, &block);
  // A prefetched failure ends here too, without a second decoding. The image is changed only after
  // this point, so a failed photo leaves it as it was.
  if (error != PhotoError::None) return false;
  // The size has to be taken before the move below empties block.
  image.DibSize = static_cast<std::uint32_t>(block.size());
  image.ImageBlock = std::move(block);
  image.HasBlock = true;
  image.FromPhoto = true;
  return true;
}

// Reads the source into the entry's block; false when it is neither a
// bitmap that can be read whole nor a photo that can be decoded.
bool ReadImageBlock(LoadedImage& image, const ImageSource& source) {
  const HFILE file = OpenFile(source.Path, OF_READ | OF_SHARE_DENY_NONE);
  if (file == HFILE_ERROR) return false;
  const long long length = FileSize(file);
  // A stored extent that is too small or runs past the file cannot hold
  // a bitmap; reading it would take bytes of something else.
  const bool extentSound = source.Offset >= 0 && source.Size > static_cast<std::int64_t>(FILE_HEADER_SIZE) &&
                           length >= 0 && source.Offset + source.Size <= length &&
                           source.Size - static_cast<std::int64_t>(FILE_HEADER_SIZE) <= UINT32_MAX;
  std::uint8_t fileHeader[FILE_HEADER_SIZE];
  // The seek and the read run only for a sound extent. A stored image starts at its own offset in
  // the file, so reading from the file's beginning would find the program instead.
  if (!extentSound || _llseek(file, source.Offset, FILE_BEGIN) != source.Offset ||
      _lread(file, fileHeader, FILE_HEADER_SIZE) != static_cast<long>(FILE_HEADER_SIZE)) {
    _lclose(file);
    return false;
  }
  if (fileHeader[0] != 'B' || fileHeader[1] != 'M') {
    // Not a bitmap: a photo by its first bytes, or nothing the show reads.
    const bool photo = SniffPhoto(fileHeader, FILE_HEADER_SIZE) != PhotoFormat::None &&
                       ReadPhotoBlock(image, file, source);
    _lclose(file);
    return photo;
  }
  // An extent of 1,078 bytes leaves a block of 1,064. The extent check above keeps the result
  // above zero and within 32 bits.
  image.DibSize = static_cast<std::uint32_t>(source.Size - static_cast<std::int64_t>(FILE_HEADER_SIZE));
  try {
    image.ImageBlock.assign(image.DibSize, 0);
  } catch (const std::bad_alloc&) {
    _lclose(file);
    return false;
  }
  // No seek is needed: the position is just behind the file header read above.
  const bool read = ReadHuge(file, image.ImageBlock.data(), image.DibSize);
  _lclose(file);
  // An information header cut short cannot be interpreted at all.
  if (!read || image.DibSize < INFO_HEADER_SIZE) {
    // clear alone would keep the memory allocated; shrink_to_fit asks for it to be given back.
    image.ImageBlock.clear();
    image.ImageBlock.shrink_to_fit();
    return false;
  }
  image.HasBlock = true;
  return true;
}

}  // namespace

// Decodes the photo only to learn whether it works: the block is dropped and the error is the
// result. A file that cannot be opened counts as Damaged, while one whose first bytes match no
// photo format gives NotAPhoto.
PhotoError DecodePhotoFile(const std::string& path, const PhotoTarget& target) {
  const HFILE file = OpenFile(path, OF_READ | OF_SHARE_DENY_NONE);
  if (file == HFILE_ERROR) return PhotoError::Damaged;
  const ImageSource source{path, 0, FileSize(file)};
  std::uint8_t head[FILE_HEADER_SIZE] = {};
  const long got = _lread(file, head, FILE_HEADER_SIZE);
  PhotoError error = PhotoError::NotAPhoto;
  // A file shorter than the header is judged by the bytes it has, not by the zeros that fill the
  // rest of head.
  if (got > 0 && SniffPhoto(head, static_cast<std::size_t>(got)) != PhotoFormat::None) {
    std::vector<std::uint8_t> block;
    // The show reads a photo whole, of at most 4 GiB.
    error = source.Size > static_cast<std::int64_t>(UINT32_MAX) ? PhotoError::TooLarge
                                                               : DecodeSource(file, source, target, &block);
  }
  _lclose(file);
  return error;
}

ImageSource ChooseImageSource() { return ChooseImageSource(TheShowSettings, TheImageList.Current); }

ImageSource ChooseImageSource(const ShowSettings& show, int next) {
  return ChooseImageSource(show, TheImageList, next, TheStartupValues);
}

ImageSource ChooseImageSource(const ShowSettings& show, const ImageList& list, int next,
                              const StartupValues& program) {
  ImageSource source;
  // The order decides: stored data wins over the built-in image, and that over the path. A
  // Location of 0 means that nothing was stored, so such an entry falls through to the other
  // cases.
  if (program.IsMadeSaver && show.Location > 0) {
    source.Path = program.ProgramPath;
    source.Offset = show.Location;
    // Data starting at 50,000 and ending at 80,000 gives a size of 30,000. An end before the start
    // gives a negative size, which ReadImageBlock refuses.
    source.Size = static_cast<std::int64_t>(StoredDataEnd(list, next, program.TrailerOffset)) - show.Location;
  } else if (show.UseBuiltInImage) {
    source.Path = program.ProgramPath;
    // The built-in image is taken to be everything in the program's file behind its ELF image.
    source.Offset = program.ProgramImageSize;
    source.Size = FileLength(source.Path) - program.ProgramImageSize;
  } else {
    source.Path = show.ImagePath;
    source.Size = FileLength(source.Path);
  }
  return source;
}

// Reads count bytes in pieces of at most HUGE_READ_CHUNK. A short read is a failure, so true means
// the whole destination was filled; a count of 0 succeeds without reading.
bool ReadHuge(HFILE file, std::uint8_t* destination, std::uint32_t count) {
  while (count > 0) {
    const auto chunk = static_cast<long>(std::min<std::uint32_t>(count, HUGE_READ_CHUNK));
    if (_lread(file, destination, chunk) != chunk) return false;
    destination += chunk;
    count -= static_cast<std::uint32_t>(chunk);
  }
  return true;
}

// Needs a block that holds at least the information header. Besides the palette it sets
// BitsOffset, ColourCount and BitCount, which the later steps read.
void BuildPalette(LoadedImage& image) {
  const std::uint8_t* header = image.ImageBlock.data();
  const DibTable table = ReadDibTable(header, image.DibSize);
  image.BitsOffset = table.BitsOffset;
  image.ColourCount = table.ColourCount;
  image.BitCount = table.BitCount;

  // The entry's start made the buffer; a caller without one gets it here.
  if (image.PaletteBuffer.size() < PALETTE_BUFFER_SIZE) image.PaletteBuffer.assign(PALETTE_BUFFER_SIZE, 0);
  auto* palette = reinterpret_cast<LOGPALETTE*>(image.PaletteBuffer.data());
  // Windows requires this version number in a LOGPALETTE.
  palette->palVersion = 0x300;
  palette->palNumEntries = static_cast<WORD>(image.ColourCount);
  for (std::int32_t i = 0; i < image.ColourCount; ++i) {
    // Each table entry takes 4 bytes in the order blue, green, red, reserved: entry 2 starts at 40
    // + 8 = 48, so its red is at 50.
    const std::size_t at = INFO_HEADER_SIZE + 4 * static_cast<std::size_t>(i);
    PALETTEENTRY& entry = palette->palPalEntry[i];
    // A colour table cut short by the end of the block is not read past it; the entries left over
    // keep the colours already in the buffer.
    if (at + 4 <= image.ImageBlock.size()) {
      entry.peBlue = header[at];
      entry.peGreen = header[at + 1];
      entry.peRed = header[at + 2];
    }
    // PC_NOCOLLAPSE asks for a system palette slot of its own for the colour, where it would
    // otherwise be merged with an equal one.
    entry.peFlags = PC_NOCOLLAPSE;
  }
}

void RealizeImagePalette(const LoadedImage& image, HDC dc) {
  SelectPalette(dc, image.ImagePalette, FALSE);
  // Resetting the palette makes the RealizePalette that follows map its colours anew and not reuse
  // an earlier mapping.
  UnrealizeObject(image.ImagePalette);
  RealizePalette(dc);
}

bool ReadImage(LoadedImage& image, const ImageSource& source) {
  if (!ReadImageBlock(image, source)) return false;
  BuildPalette(image);
  // The palette keeps the real count; 3 marks a compressed bitmap.
  if (ReadDibTable(image.ImageBlock.data(), image.DibSize).Compressed) image.ColourCount = 3;
  return true;
}

bool ReadImageFile(LoadedImage& image, const std::string& path) {
  return ReadImage(image, {path, 0, FileLength(path)});
}

// On failure NotFound is set and no palette or bitmap is made; the caller gets nullptr.
HBITMAP LoadImageBitmap(LoadedImage& image, HDC windowDC) {
  if (!ReadImage(image, ChooseImageSource())) {
    image.NotFound = true;
    return nullptr;
  }
  image.ImagePalette = CreatePalette(reinterpret_cast<const LOGPALETTE*>(image.PaletteBuffer.data()));
  // This must come before CreateDIBitmap, which converts the pixels to a device bitmap through the
  // palette selected into the DC.
  RealizeImagePalette(image, windowDC);
  const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(image.ImageBlock.data());
  HBITMAP bitmap = CreateDIBitmap(windowDC, header, CBM_INIT, image.ImageBits(),
                                  reinterpret_cast<const BITMAPINFO*>(header), DIB_RGB_COLORS,
                                  image.BitsOffset, image.PixelBytes());
  return bitmap;
}

bool ExceedsPixelLimit(const LoadedImage& image) {
  // A photo was fitted to the screen as it was decoded; the limit is that
  // of bitmaps, which are shown at their own size.
  if (image.FromPhoto) return false;
  const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(image.ImageBlock.data());
  // A top-down bitmap has a negative height; its size is what counts.
  const std::int64_t pixels = std::abs(static_cast<std::int64_t>(header->biWidth)) *
                              std::abs(static_cast<std::int64_t>(header->biHeight));
  // The product is taken in 64 bits, since 50,000 by 50,000 is already 2,500,000,000 and too large
  // for a 32-bit int. An image of exactly the limit passes.
  return pixels > MAX_IMAGE_PIXELS;
}

// Needs BitCount and ImagePalette as the load left them, because they decide between a plain
// colour and a palette index.
void CreateBackgroundBrush(LoadedImage& image) {
  const BackColorValue& c = TheShowSettings.BackColor;
  const auto red = static_cast<BYTE>(c.Red);
  const auto green = static_cast<BYTE>(c.Green);
  const auto blue = static_cast<BYTE>(c.Blue);
  // Blue comes first, the byte order of 24-bit DIB pixels.
  image.BackTriple = {blue, green, red};
  // No palette (a bitmap that was not found): the plain colour.
  if (image.BitCount == 24 || TheShowSettings.IsMovie || image.ImagePalette == nullptr) {
    image.BackgroundBrush = CreateSolidBrush(RGB(red, green, blue));
  } else {
    // Taking the nearest entry keeps the background to a colour the picture's palette has.
    // BackIndex is set in this branch only.
    image.BackIndex = static_cast<std::uint16_t>(GetNearestPaletteIndex(image.ImagePalette, RGB(red, green, blue)));
    image.BackgroundBrush = CreateSolidBrush(PALETTEINDEX(image.BackIndex));
  }
}

// The view points into ImageBlock and copies no pixels, so it must not be used after the block is
// refilled, released or destroyed.
PictureView ViewOf(const LoadedImage& image) {
  PictureView view;
  view.Block = image.ImageBlock.data();
  view.Size = image.ImageBlock.size();
  view.BitsOffset = image.BitsOffset;
  view.BitCount = image.BitCount;
  view.ColourCount = image.ColourCount;
  view.BackIndex = image.BackIndex;
  view.BackTriple = image.BackTriple;
  return view;
}

PixelLayout MakePixelLayout(const LoadedImage& image) { return MakePixelLayout(ViewOf(image)); }
