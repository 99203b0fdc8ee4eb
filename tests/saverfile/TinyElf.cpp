/*
 * Builds a small 64-bit ELF image in memory for tests, with helpers that store and read
 * little-endian integers at byte offsets. MakeTinyElf first works out where each part lies, then
 * fills a zeroed buffer of the full size at those offsets, so fields it does not write stay zero.
 * The offsets it returns let a test find a field and change it afterwards.
 */
#include "tests/saverfile/TinyElf.h"

#include <cstring>

namespace testsupport {

// Low byte first: 0x1234 is stored as 34 12. The bytes must already exist, since at() throws
// std::out_of_range past the end and does not grow the vector.
void Put16(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint16_t value) {
  for (std::size_t i = 0; i < 2; ++i) bytes.at(at + i) = static_cast<std::uint8_t>(value >> (8 * i));
}

void Put32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
  for (std::size_t i = 0; i < 4; ++i) bytes.at(at + i) = static_cast<std::uint8_t>(value >> (8 * i));
}

void Put64(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint64_t value) {
  for (std::size_t i = 0; i < 8; ++i) bytes.at(at + i) = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint32_t Get32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  std::uint32_t value = 0;
  // Widened before the shift, because a byte of 0x80 or more moved up 24 bits would not fit in the
  // int it is promoted to.
  for (std::size_t i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(bytes.at(at + i)) << (8 * i);
  return value;
}

namespace {

// Rounds up to a multiple of `to`, which must not be 0: Align(120, 16) is 128, and 128 stays 128.
std::size_t Align(std::size_t value, std::size_t to) { return (value + to - 1) / to * to; }

struct Section {
  std::uint32_t Name;
  std::uint32_t Type;
  std::uint64_t Offset;
  std::uint64_t Size;
};

}  // namespace

TinyElf MakeTinyElf(const TinyElfOptions& options) {
  constexpr std::size_t HEADER = 64;
  constexpr std::size_t PROGRAM_HEADER = 56;
  constexpr std::size_t TEXT_SIZE = 200;
  // The explicit length keeps the embedded zeros; without it the string would end at its first
  // byte. The indexes below are where each name starts in it.
  const std::string names = std::string("\0.text\0.scrnsave\0.shstrtab\0.bss\0", 32);
  const std::uint32_t textName = 1, recordName = 7, stringsName = 17, bssName = 27;

  TinyElf elf;
  const std::size_t tableSize = 64 * TinyElf::SECTIONS;
  std::size_t at = HEADER + PROGRAM_HEADER;
  if (options.SectionTableFirst) {
    elf.SectionTable = Align(at, 8);
    at = elf.SectionTable + tableSize;
  }
  const std::size_t textOffset = Align(at, 16);
  elf.RecordOffset = Align(textOffset + TEXT_SIZE, 16);
  const std::size_t stringsOffset = elf.RecordOffset + options.RecordSize;
  at = stringsOffset + names.size();
  if (!options.SectionTableFirst) {
    elf.SectionTable = Align(at, 8);
    at = elf.SectionTable + tableSize;
  }
  // With the default options the text lies at 128, the record at 336, the names at 568 and the
  // table at 600, giving 920 bytes.
  elf.ImageSize = at;

  std::vector<std::uint8_t>& b = elf.Bytes;
  b.assign(elf.ImageSize, 0);
  // The literal is split because E is a hex digit and would otherwise be read as part of the \x
  // escape.
  std::memcpy(b.data(), "\x7F" "ELF", 4);
  b[4] = 2;  // 64-bit
  b[5] = 1;  // little-endian
  b[6] = 1;  // version
  Put16(b, 16, 2);     // executable
  Put16(b, 18, 0x3E);  // x86-64
  Put32(b, 20, 1);
  Put64(b, 32, HEADER);            // e_phoff
  Put64(b, 40, elf.SectionTable);  // e_shoff
  Put16(b, 52, HEADER);
  Put16(b, 54, PROGRAM_HEADER);
  Put16(b, 56, 1);
  Put16(b, 58, 64);
  Put16(b, 60, TinyElf::SECTIONS);
  Put16(b, 62, TinyElf::STRINGS_INDEX);

  // One loadable segment over the whole image.
  Put32(b, HEADER, 1);
  Put64(b, HEADER + 32, elf.ImageSize);

  for (std::size_t i = 0; i < TEXT_SIZE; ++i) b[textOffset + i] = static_cast<std::uint8_t>(0x90 + i % 7);

  const std::size_t n = options.Description.size();
  // The length byte counts the nine characters of the tag and the description, so 16 for
  // "Glimmer".
  b[elf.RecordOffset] = static_cast<std::uint8_t>(9 + n);
  std::memcpy(&b[elf.RecordOffset + 1], "SCRNSAVE ", 9);
  std::memcpy(&b[elf.RecordOffset + 10], options.Description.data(), n);
  std::memcpy(&b[stringsOffset], names.data(), names.size());

  const Section sections[TinyElf::SECTIONS] = {
      {0, 0, 0, 0},
      {textName, 1, textOffset, TEXT_SIZE},
      {recordName, 1, elf.RecordOffset, options.RecordSize},
      {stringsName, 3, stringsOffset, names.size()},
      // No file bytes, so its offset and size say nothing about the image.
      {bssName, 8, elf.ImageSize, 1u << 20},
  };
  for (int i = 0; i < TinyElf::SECTIONS; ++i) {
    Put32(b, elf.SectionField(i, 0), sections[i].Name);
    Put32(b, elf.SectionField(i, 4), sections[i].Type);
    Put64(b, elf.SectionField(i, 24), sections[i].Offset);
    Put64(b, elf.SectionField(i, 32), sections[i].Size);
  }
  // Added last, so the appended bytes start at ImageSize and lie outside the segment and the
  // section table's offsets.
  b.insert(b.end(), options.Appended.begin(), options.Appended.end());
  return elf;
}

}  // namespace testsupport
