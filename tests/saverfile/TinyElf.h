// A minimal ELF64 file with a ".scrnsave" saver record, standing in for the
// glimmer program in tests: an ELF header, one program header, a filler
// section, the record, a string table, a .bss that has no file bytes, the
// section header table, and optionally bytes appended after the image (as
// the build appends the built-in picture).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

struct TinyElfOptions {
  std::string Description = "Glimmer";
  std::size_t RecordSize = 0xE8;
  // Put the section header table before the sections' data, so that a
  // section's data, not the table, ends the image.
  bool SectionTableFirst = false;
  std::vector<std::uint8_t> Appended;
};

struct TinyElf {
  std::vector<std::uint8_t> Bytes;
  std::size_t RecordOffset = 0;   // file offset of .scrnsave
  std::size_t ImageSize = 0;      // the ELF image without the appended bytes
  std::size_t SectionTable = 0;   // e_shoff
  // Section indexes: 0 null, 1 .text, 2 .scrnsave, 3 .shstrtab, 4 .bss.
  static constexpr int SECTIONS = 5;
  static constexpr int RECORD_INDEX = 2;
  static constexpr int STRINGS_INDEX = 3;

  // The file offset of field `at` of section header `index`.
  std::size_t SectionField(int index, std::size_t at) const { return SectionTable + 64 * index + at; }
};

TinyElf MakeTinyElf(const TinyElfOptions& options = {});

void Put16(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint16_t value);
void Put32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value);
void Put64(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint64_t value);
std::uint32_t Get32(const std::vector<std::uint8_t>& bytes, std::size_t at);

}  // namespace testsupport
