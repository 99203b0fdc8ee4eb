// The loading of a photo entry: the bitmap loader's one entry point with
// a file whose first bytes are those of a JPEG, PNG, GIF, WebP or TIFF
// (the first byte of the input picks which, the rest follows the format's
// signature), so that every input reaches the photo decoder; then one
// effect frame of the fitted picture, which must stay within its buffer.
#include "fuzz/FuzzSupport.h"
#include "platform/gdi/Objects.h"
#include "platform/user/WindowDC.h"
#include "render/EffectPass.h"
#include "render/EffectPixels.h"
#include "saverfile/ProgramRecords.h"
#include "saverfile/StartupValues.h"
#include "session/SessionRecords.h"
#include "show/BitmapLoader.h"
#include "show/ShowSession.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = [] {
    fuzzsupport::StartPlatform(64, 48);
    return fuzzsupport::TempPath("photo");
  }();
  static int runs = 0;
  if (++runs % 1000 == 0) ResetGdi();
  if (size == 0) return 0;
  // An input that starts with a signature is taken as it is; any other
  // gets the signature its first byte picks.
  static const std::string signatures[] = {std::string("\xFF\xD8\xFF", 3), std::string("\x89PNG\r\n\x1A\n", 8),
                                           "GIF89a", std::string("RIFF\0\0\0\0WEBP", 12),
                                           std::string("II*\0", 4)};
  std::vector<std::uint8_t> file;
  bool hasSignature = false;
  for (const std::string& s : signatures) {
    if (size >= s.size() && std::equal(s.begin(), s.end(), data,
                                       [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; })) {
      hasSignature = true;
    }
  }
  if (hasSignature) {
    file.assign(data, data + size);
  } else {
    const std::string& s = signatures[data[0] % 5];
    file.assign(s.begin(), s.end());
    file.insert(file.end(), data + 1, data + size);
  }
  fuzzsupport::WriteFile(path, file.data(), file.size());
  ResetSaverFileRecords();
  ResetSessionRecords();
  TheShowSettings.ImagePath = path;
  TheShowSettings.BackColor = {static_cast<std::int16_t>(data[0]), 40, 200};
  LoadedImage image;
  image.PaletteBuffer.assign(PALETTE_BUFFER_SIZE, 0);
  HDC dc = GetWindowDC(nullptr);
  HBITMAP bitmap = LoadImageBitmap(image, dc);
  if (bitmap != nullptr) {
    // The fit keeps every photo within the screen and the show's limit.
    if (ExceedsPixelLimit(image) || image.BitCount != 24) __builtin_trap();
    CreateBackgroundBrush(image);
    DeleteObject(bitmap);
    const PixelLayout layout = MakePixelLayout(image);
    std::vector<std::uint8_t> frame(layout.PixelBytes);
    ComputeWholeFrame(layout, image.ImageBits(), 1 + data[size - 1] % 6, 2 + (data[size - 1] / 6) % 8,
                      frame.data());
  }
  ReleaseDC(nullptr, dc);
  if (image.ImagePalette != nullptr) DeleteObject(image.ImagePalette);
  if (image.BackgroundBrush != nullptr) DeleteObject(image.BackgroundBrush);
  return 0;
}
