// Reading the block DecodePhoto writes, for the photo tests: its header
// checked, its pixels read from the top, and the colour of each quarter
// of the test pictures (yellow, green over red, blue) named.
#pragma once

#include "photo/PhotoDecoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace phototest {

using Bytes = std::vector<std::uint8_t>;

inline std::int32_t I32(const Bytes& b, std::size_t at) {
  std::int32_t v = 0;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}

struct Dib {
  int Width = 0;
  int Height = 0;
  // The red, green and blue of the pixel at (x, y), counted from the top.
  std::array<int, 3> At(const Bytes& block, int x, int y) const {
    const std::size_t stride = (static_cast<std::size_t>(Width) * 3 + 3) & ~std::size_t{3};
    const std::uint8_t* p = block.data() + 40 + (Height - 1 - y) * stride + 3 * x;
    return {p[2], p[1], p[0]};
  }
};

inline Dib Decode(const Bytes& file, Bytes* block, PhotoTarget target = {}) {
  EXPECT_EQ(DecodePhoto(file.data(), file.size(), target, block), PhotoError::None);
  if (block->size() < 40) return {};
  // The header a 24-bit bitmap of the show has: 40 bytes, bottom-up, one
  // plane, no compression, and the rows padded to four bytes.
  EXPECT_EQ(I32(*block, 0), 40);
  EXPECT_EQ((*block)[12], 1);
  EXPECT_EQ((*block)[14], 24);
  EXPECT_EQ(I32(*block, 16), 0);
  const Dib dib{I32(*block, 4), I32(*block, 8)};
  EXPECT_EQ(block->size(), 40 + ((static_cast<std::size_t>(dib.Width) * 3 + 3) & ~std::size_t{3}) * dib.Height);
  return dib;
}

// The quarter colour nearest to a pixel: Yellow, Green, Red, Blue, the
// grey each of them turns into (y, g, r, b), or '?' for none of them.
inline char Quarter(std::array<int, 3> rgb) {
  const struct {
    char Name;
    std::array<int, 3> Rgb;
  } colours[] = {{'Y', {255, 255, 0}}, {'G', {0, 255, 0}},    {'R', {255, 0, 0}},    {'B', {0, 0, 255}},
                 {'y', {226, 226, 226}}, {'g', {150, 150, 150}}, {'r', {76, 76, 76}}, {'b', {29, 29, 29}}};
  char nearest = '?';
  int best = 48;
  for (const auto& c : colours) {
    int distance = 0;
    for (int i = 0; i < 3; ++i) distance = std::max(distance, std::abs(c.Rgb[i] - rgb[i]));
    if (distance < best) {
      best = distance;
      nearest = c.Name;
    }
  }
  return nearest;
}

// The colours at the middle of the top-left, top-right, bottom-left and
// bottom-right quarters.
inline std::string Corners(const Bytes& block, const Dib& dib) {
  const int left = dib.Width / 4;
  const int right = dib.Width * 3 / 4;
  const int top = dib.Height / 4;
  const int bottom = dib.Height * 3 / 4;
  return {Quarter(dib.At(block, left, top)), Quarter(dib.At(block, right, top)),
          Quarter(dib.At(block, left, bottom)), Quarter(dib.At(block, right, bottom))};
}

}  // namespace phototest
