// Picks each byte of a line from one of two lines by a mask, as the fade
// effect does for every row of its frames.
#pragma once

#include <cstddef>
#include <cstdint>

// to[j] = keep[j] ? from[j] : back[j], bit by bit, for bytes bytes.
void BlendLine(std::uint8_t* to, const std::uint8_t* from, const std::uint8_t* back, const std::uint8_t* keep,
               std::size_t bytes);
