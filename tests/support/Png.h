#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// Reads a PNG back as 0x00RRGGBB pixels, rows top to bottom; empty when
// it cannot.
std::vector<std::uint32_t> ReadPng(const std::string& path, int* width, int* height);

}  // namespace testsupport
