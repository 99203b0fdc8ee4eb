// Loading the bitmap of an image entry: where its bytes come from (a file,
// a stored file inside a made saver, or the program's built-in picture),
// reading them into the entry's block, the palette built from its colour
// table, the background colour, and the size rule.
#pragma once

#include "platform/kernel/File.h"
#include "platform/kernel/WinTypes.h"
#include "photo/PhotoDecoder.h"
#include "render/EffectPixels.h"
#include "saverfile/ImageList.h"
#include "saverfile/ShowSettings.h"
#include "saverfile/StartupValues.h"
#include "show/ShowSession.h"

#include <cstdint>
#include <string>

// Where the current entry's bytes lie: a file, an offset and a byte count.
struct ImageSource {
  std::string Path;
  std::int64_t Offset = 0;
  std::int64_t Size = 0;
};

// The source of the entry parsed into show, whose next entry in
// TheImageList is next.
ImageSource ChooseImageSource(const ShowSettings& show, int next);
// The same for an entry of list in the program those start values describe.
ImageSource ChooseImageSource(const ShowSettings& show, const ImageList& list, int next,
                              const StartupValues& program);
// The source of the entry in TheShowSettings (call after ParseCurrentEntry).
ImageSource ChooseImageSource();

// What the entry of show decodes a photo for: the screen (640 x 480 before
// the platform has one) and the entry's background colour.
PhotoTarget PhotoTargetOf(const ShowSettings& show);
// The same on a screen of width x height.
PhotoTarget PhotoTargetOf(const ShowSettings& show, int width, int height);
// PhotoTargetOf the entry in TheShowSettings.
PhotoTarget PhotoTargetOfShow();

// Decodes the photo at path as the show would for target, to learn
// whether it can be shown: None, NotAPhoto for a file whose first bytes
// are no photo's (it is read no further), or why it cannot.
PhotoError DecodePhotoFile(const std::string& path, const PhotoTarget& target);

// Reads count bytes into destination in chunks of at most HUGE_READ_CHUNK;
// false when a chunk fails or comes short.
bool ReadHuge(HFILE file, std::uint8_t* destination, std::uint32_t count);

// Fills image's BitCount, ColourCount, BitsOffset and palette buffer from
// the information header in its block.
void BuildPalette(LoadedImage& image);

// Selects image's palette into dc as a foreground palette, unrealizes it
// and realizes it again.
void RealizeImagePalette(const LoadedImage& image, HDC dc);

// The part of loading that needs no device: reads the bitmap at source
// into image's block, builds its palette buffer and counts its
// colours (ColourCount 3 for a compressed bitmap). False when the bytes
// are not a bitmap that can be read whole.
bool ReadImage(LoadedImage& image, const ImageSource& source);
// The same for a whole file.
bool ReadImageFile(LoadedImage& image, const std::string& path);

// Reads the entry's bitmap into image and returns it as a device-dependent
// bitmap for windowDC, or null (then NotFound is set).
HBITMAP LoadImageBitmap(LoadedImage& image, HDC windowDC);

// True when the loaded bitmap has more pixels than the show may animate
// (never for a photo, which was fitted to the screen).
bool ExceedsPixelLimit(const LoadedImage& image);

// BackTriple, BackIndex and BackgroundBrush from the entry's colour.
void CreateBackgroundBrush(LoadedImage& image);

// The loaded bitmap as the effect code takes it, with the background of
// its entry (CreateBackgroundBrush has filled BackIndex and BackTriple).
PictureView ViewOf(const LoadedImage& image);
PixelLayout MakePixelLayout(const LoadedImage& image);
