// The image list: up to MAX_IMAGES entry texts, positions 1 to Count.
#pragma once

#include <array>
#include <cstdint>
#include <string>

constexpr int MAX_IMAGES = 50;
constexpr std::size_t MAX_ENTRY_TEXT = 255;

struct ImageList {
  // Entries[0] is unused so that positions read as in the text: 1 to 50.
  std::array<std::string, MAX_IMAGES + 1> Entries;
  std::int16_t Count = 0;
  std::int16_t Current = 0;
};

extern ImageList TheImageList;
