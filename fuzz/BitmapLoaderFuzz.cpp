// The loading of an image entry's bitmap file: reading it into the entry's
// block, building its palette, and making the device-dependent bitmap;
// then one effect frame of it (the effect and frame taken from the last
// byte), which must stay within its buffer whatever the header claims.
#include "fuzz/FuzzSupport.h"
#include "platform/gdi/Objects.h"
#include "platform/user/WindowDC.h"
#include "session/SessionRecords.h"
#include "show/BitmapLoader.h"
#include "render/EffectPass.h"
#include "render/EffectPixels.h"
#include "show/ShowSession.h"
#include "saverfile/ProgramRecords.h"
#include "saverfile/StartupValues.h"

#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = [] {
    fuzzsupport::StartPlatform(64, 48);
    return fuzzsupport::TempPath("image.bmp");
  }();
  static int runs = 0;
  if (++runs % 1000 == 0) ResetGdi();
  fuzzsupport::WriteFile(path, data, size);
  ResetSaverFileRecords();
  ResetSessionRecords();
  TheShowSettings.ImagePath = path;
  LoadedImage image;
  image.PaletteBuffer.assign(PALETTE_BUFFER_SIZE, 0);
  HDC dc = GetWindowDC(nullptr);
  HBITMAP bitmap = LoadImageBitmap(image, dc);
  if (bitmap != nullptr) {
    const bool tooLarge = ExceedsPixelLimit(image);
    CreateBackgroundBrush(image);
    DeleteObject(bitmap);
    if (!tooLarge && size > 0) {
      const PixelLayout layout = MakePixelLayout(image);
      std::vector<std::uint8_t> frame(layout.PixelBytes);
      const int effect = 1 + data[size - 1] % 6;
      const int f = 2 + (data[size - 1] / 6) % 8;
      ComputeWholeFrame(layout, image.ImageBits(), effect, f, frame.data());
    }
  }
  ReleaseDC(nullptr, dc);
  if (image.ImagePalette != nullptr) DeleteObject(image.ImagePalette);
  if (image.BackgroundBrush != nullptr) DeleteObject(image.BackgroundBrush);
  return 0;
}
