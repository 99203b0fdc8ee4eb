// Where the saver record lies in the program's ELF file. The section
// ".scrnsave" holds, at its start, the module description entry (a length
// byte 9 + n, "SCRNSAVE ", n description characters, then zeros) and, 0xD8
// bytes after its start, the SaverStamp: four 32-bit little-endian words,
// of which word 1 is 2 in a made saver and word 3 is the trailer's offset.
// The program image is the ELF file as the linker wrote it; a made saver
// appends its stored files and its trailer after it.
#pragma once

#include "platform/kernel/File.h"
#include "resources/ScrnsaveSection.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The record's layout is defined with the record itself; these are the
// names the saver-file code uses for it.
constexpr std::int64_t DESCRIPTION_OFFSET = DESCRIPTION_ENTRY_OFFSET;
constexpr std::int64_t STAMP_OFFSET = SAVER_STAMP_OFFSET;
constexpr std::size_t MAX_DESCRIPTION = DESCRIPTION_MAX_LENGTH;
constexpr std::uint32_t MADE_SAVER_MARK = 2;

struct ProgramLayout {
  std::int64_t SectionOffset = 0;      // file offset of ".scrnsave"
  std::int64_t SectionSize = 0;
  std::int64_t DescriptionOffset = 0;  // SectionOffset + DESCRIPTION_OFFSET
  std::int64_t StampOffset = 0;        // SectionOffset + STAMP_OFFSET
  std::int64_t ImageSize = 0;          // the program image: the ELF file as linked
};

// The layout of a Glimmer program file, read from its ELF headers. Empty
// when the file cannot be read, is no 64-bit little-endian ELF file, is cut
// short of what its headers describe, has no ".scrnsave" section with room
// for the whole record (SAVER_RECORD_SIZE bytes), or is larger than the
// 32-bit offsets of a saver allow.
std::optional<ProgramLayout> ReadProgramLayout(const std::string& path);
std::optional<ProgramLayout> ReadProgramLayout(HFILE file);
std::optional<ProgramLayout> ParseProgramLayout(std::span<const std::uint8_t> file);

struct SaverStamp {
  std::array<std::uint32_t, SAVER_STAMP_WORDS> Words{};

  bool IsMadeSaver() const { return Words[1] == MADE_SAVER_MARK; }
  std::int32_t TrailerOffset() const { return static_cast<std::int32_t>(Words[3]); }
};

// The stamp of a made saver whose trailer begins at trailerOffset.
SaverStamp MadeSaverStamp(std::int32_t trailerOffset);
std::array<std::uint8_t, SAVER_STAMP_SIZE> StampBytes(const SaverStamp& stamp);
SaverStamp StampFromBytes(std::span<const std::uint8_t, SAVER_STAMP_SIZE> bytes);

// The module description entry for description (cut to 30 characters):
// the length byte, "SCRNSAVE ", the text and 16 zero bytes.
std::vector<std::uint8_t> DescriptionEntryBytes(const std::string& description);

// Read the stamp at stampOffset, and the description at descriptionOffset
// (the 30 bytes after the entry's length byte and "SCRNSAVE ", up to the
// first zero byte), from the program's own file. The program cannot run
// without them, so a failure to open, position or read is a run-time error.
SaverStamp ReadSaverStamp(const std::string& programPath, std::int64_t stampOffset);
std::string ReadOwnDescription(const std::string& programPath, std::int64_t descriptionOffset);
