// The loading of an image entry's bitmap file: reading it into the entry's
// block, building its palette, and making the device-dependent bitmap.
#include "fuzz/FuzzSupport.h"
#include "platform/gdi/Objects.h"
#include "platform/user/WindowDC.h"
#include "render/BitmapLoader.h"
#include "render/ShowRecords.h"
#include "saverfile/ShowSettings.h"
#include "saverfile/StartupValues.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = [] {
    fuzzsupport::StartPlatform(64, 48);
    return fuzzsupport::TempPath("image.bmp");
  }();
  static int runs = 0;
  if (++runs % 1000 == 0) ResetGdi();
  fuzzsupport::WriteFile(path, data, size);
  Startup = StartupValues{};
  TheShowSettings = ShowSettings{};
  TheShowSettings.ImagePath = path;
  TheLoadedImage = LoadedImage{};
  TheLoadedImage.PaletteBuffer.assign(PALETTE_BUFFER_SIZE, 0);
  HDC dc = GetWindowDC(nullptr);
  HBITMAP bitmap = LoadImageBitmap(dc);
  if (bitmap != nullptr) {
    ExceedsPixelLimit();
    CreateBackgroundBrush();
    DeleteObject(bitmap);
  }
  ReleaseDC(nullptr, dc);
  if (TheLoadedImage.ImagePalette != nullptr) DeleteObject(TheLoadedImage.ImagePalette);
  if (TheLoadedImage.BackgroundBrush != nullptr) DeleteObject(TheLoadedImage.BackgroundBrush);
  return 0;
}
