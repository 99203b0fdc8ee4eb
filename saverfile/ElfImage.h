// Just enough of ELF64 (little-endian) to tell how long a file is as the
// linker wrote it, where one named section's bytes lie in it, and which of
// its bytes the program uses at all. Anything appended after the linked
// image is not part of that length.
#pragma once

#include "saverfile/ByteSource.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

struct ElfSectionPlace {
  std::uint64_t Offset = 0;
  std::uint64_t Size = 0;
};

struct ElfFacts {
  // The end of whatever lies furthest in the file of the ELF header, the
  // program header table, the section header table and the file bytes of
  // every section.
  std::uint64_t ImageSize = 0;
  // The first section of the asked name that has bytes in the file.
  std::optional<ElfSectionPlace> Section;
  // The file bytes of the ELF header, both header tables, every section
  // and every segment (a segment is what the loader maps). Bytes outside
  // all of them are padding the program never reads.
  std::vector<ElfSectionPlace> FileRanges;

  // Whether any byte from offset to offset + size lies in FileRanges.
  bool Uses(std::uint64_t offset, std::uint64_t size) const;
};

// Empty when the source is not a 64-bit little-endian ELF file, or when
// any table or section it describes does not lie inside it.
std::optional<ElfFacts> ReadElfFacts(const ByteSource& source, std::string_view sectionName);
