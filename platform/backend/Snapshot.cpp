/*
 * Unpacks the framebuffer's 32-bit pixels into tightly packed RGB bytes and hands them to libpng's
 * simplified interface, which writes the file in one call.
 */
#include "platform/backend/Snapshot.h"

#include <png.h>

#include <cstdint>
#include <cstring>
#include <vector>

bool WriteScreenPng(const Framebuffer& screen, const std::string& path, std::string* error) {
  const int width = screen.Width();
  const int height = screen.Height();
  // The cast comes first so the whole product is computed in size_t, not int: 1024 by 768 takes
  // 2359296 bytes.
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
  std::uint8_t* out = rgb.data();
  // Owed areas included: the screen as it shows.
  const std::vector<std::uint32_t> all = screen.Pixels();
  for (int y = 0; y < height; ++y) {
    const std::uint32_t* row = all.data() + static_cast<std::size_t>(y) * width;
    for (int x = 0; x < width; ++x) {
      *out++ = static_cast<std::uint8_t>(row[x] >> 16);
      *out++ = static_cast<std::uint8_t>(row[x] >> 8);
      *out++ = static_cast<std::uint8_t>(row[x]);
    }
  }
  png_image image;
  // libpng expects the structure zeroed and its version set before the write.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB;
  if (png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), width * 3, nullptr) != 0) {
    return true;
  }
  // A null error is allowed; the result alone then tells of the failure.
  if (error != nullptr) *error = "cannot write \"" + path + "\": " + image.message;
  png_image_free(&image);
  return false;
}
