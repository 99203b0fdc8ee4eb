/*
 * Decodes a PNG file through libpng's simplified API into packed pixels, leaving width and height
 * untouched when it fails.
 */
#include "tests/support/Png.h"

#include <cstring>

#include <png.h>

namespace testsupport {

std::vector<std::uint32_t> ReadPng(const std::string& path, int* width, int* height) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return {};
  image.format = PNG_FORMAT_RGB;
  // The size depends on the format, so the format must be set first.
  std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) == 0) return {};
  *width = static_cast<int>(image.width);
  *height = static_cast<int>(image.height);
  std::vector<std::uint32_t> pixels;
  pixels.reserve(rgb.size() / 3);
  // Three bytes make one pixel: 0x12, 0x34, 0x56 become 0x00123456.
  for (std::size_t i = 0; i + 2 < rgb.size(); i += 3) {
    pixels.push_back(static_cast<std::uint32_t>(rgb[i]) << 16 | static_cast<std::uint32_t>(rgb[i + 1]) << 8 |
                     rgb[i + 2]);
  }
  return pixels;
}

}  // namespace testsupport
