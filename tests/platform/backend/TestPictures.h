// Pictures for owed areas in the backend tests.
#pragma once

#include "platform/backend/SharedPicture.h"

#include <cstdint>
#include <memory>

namespace testsupport {

// A w x h picture whose pixel (x, y) is colour(x, y).
template <class Colour>
std::shared_ptr<const SharedPicture> MakePicture(std::uint64_t serial, int w, int h, Colour colour) {
  auto picture = std::make_shared<SharedPicture>();
  picture->Serial = serial;
  picture->Width = w;
  picture->Height = h;
  picture->Pixels.reset(new std::uint32_t[static_cast<std::size_t>(w) * h]);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) picture->Pixels[static_cast<std::size_t>(y) * w + x] = colour(x, y);
  }
  return picture;
}

}  // namespace testsupport
