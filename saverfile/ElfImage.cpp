/*
 * Reads an ELF file's headers through a ByteSource and gathers the facts about its layout.
 * ReadElfFacts checks the file header, then the bounds of both header tables, then finds the
 * section-name table, and only then walks the segments and sections, adding a range for each that
 * has file bytes. The result is all or nothing: a failed check returns empty even when the asked
 * section was already found. Offsets and counts come from the file, so bounds are tested by
 * subtraction and division, which cannot wrap as sums and products could.
 */
#include "saverfile/ElfImage.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr std::size_t ELF_HEADER_SIZE = 64;
constexpr std::size_t SECTION_HEADER_SIZE = 64;
constexpr std::size_t PROGRAM_HEADER_SIZE = 56;
constexpr std::uint8_t ELFCLASS64 = 2;
constexpr std::uint8_t ELFDATA2LSB = 1;
constexpr std::uint8_t EV_CURRENT = 1;
constexpr std::uint32_t SHT_NULL = 0;
constexpr std::uint32_t SHT_NOBITS = 8;
// Header counts of these values mean that the real count is kept in the
// first section header, for files with very many sections.
constexpr std::uint16_t SHN_XINDEX = 0xFFFF;
constexpr std::uint16_t PN_XNUM = 0xFFFF;

std::uint16_t Get16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

std::uint32_t Get32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::uint64_t Get64(const std::uint8_t* p) {
  return static_cast<std::uint64_t>(Get32(p)) | (static_cast<std::uint64_t>(Get32(p + 4)) << 32);
}

// The end of count entries of entrySize bytes at offset, when they all lie
// inside a file of fileSize bytes.
std::optional<std::uint64_t> TableEnd(std::uint64_t offset, std::uint64_t count, std::uint64_t entrySize,
                                      std::uint64_t fileSize) {
  // An empty table ends at 0 whatever its offset says, so it cannot raise the image size computed
  // from it.
  if (count == 0) return 0;
  // Dividing the room left avoids a product that could overflow. In a file of 1000 bytes, a table
  // at 872 with entries of 64 has room for 128 / 64 = 2, so a count of 3 is refused.
  if (offset > fileSize || entrySize == 0 || count > (fileSize - offset) / entrySize) return std::nullopt;
  return offset + count * entrySize;
}

struct SectionHeader {
  std::uint32_t Name = 0;
  std::uint32_t Type = 0;
  std::uint64_t Offset = 0;
  std::uint64_t Size = 0;
  std::uint32_t Link = 0;
  std::uint32_t Info = 0;

  // A NOBITS section such as .bss has a size but takes no space in the file, so its offset and
  // size must not count towards the file's ranges.
  bool HasFileBytes() const { return Type != SHT_NULL && Type != SHT_NOBITS; }
};

std::optional<SectionHeader> ReadSectionHeader(const ByteSource& source, std::uint64_t at) {
  std::uint8_t raw[SECTION_HEADER_SIZE];
  if (!source.ReadAt(at, raw, sizeof raw)) return std::nullopt;
  SectionHeader header;
  header.Name = Get32(raw);
  header.Type = Get32(raw + 4);
  header.Offset = Get64(raw + 24);
  header.Size = Get64(raw + 32);
  header.Link = Get32(raw + 40);
  header.Info = Get32(raw + 44);
  return header;
}

bool NameIs(const ByteSource& source, const SectionHeader& strings, std::uint32_t nameOffset,
            std::string_view name) {
  // The name and its terminating zero must lie inside the string table.
  const std::uint64_t length = name.size() + 1;
  // The offset is tested first so that the subtraction cannot wrap. With a table of 10 bytes,
  // ".text" needs 6 and fits at offset 4 but not at 5.
  if (nameOffset > strings.Size || length > strings.Size - nameOffset) return false;
  std::string stored(length, '\0');
  if (!source.ReadAt(strings.Offset + nameOffset, stored.data(), stored.size())) return false;
  // The zero at the end makes this a match of the whole name: a stored ".text2" has '2' where
  // ".text" needs its zero.
  return stored.compare(0, name.size(), name) == 0 && stored.back() == '\0';
}

}  // namespace

std::optional<ElfFacts> ReadElfFacts(const ByteSource& source, std::string_view sectionName) {
  const std::uint64_t fileSize = source.Size();
  std::uint8_t header[ELF_HEADER_SIZE];
  if (!source.ReadAt(0, header, sizeof header)) return std::nullopt;
  // The literal is in two parts because E is a hex digit and would otherwise be taken into the
  // \x7F escape.
  if (std::memcmp(header, "\x7F" "ELF", 4) != 0 || header[4] != ELFCLASS64 || header[5] != ELFDATA2LSB ||
      header[6] != EV_CURRENT) {
    return std::nullopt;
  }
  const std::uint64_t programTable = Get64(header + 32);
  const std::uint64_t sectionTable = Get64(header + 40);
  const std::uint16_t programEntrySize = Get16(header + 54);
  const std::uint16_t programCount = Get16(header + 56);
  const std::uint16_t sectionEntrySize = Get16(header + 58);
  const std::uint16_t sectionCount = Get16(header + 60);
  const std::uint16_t stringsIndex = Get16(header + 62);

  // Without section headers nothing can be found by name.
  if (sectionTable == 0 || sectionEntrySize < SECTION_HEADER_SIZE) return std::nullopt;
  // Read before the section count is known, because this header may itself hold the real counts.
  // With 70000 sections the file header's count is 0 and this header's Size is 70000.
  const std::optional<SectionHeader> first = ReadSectionHeader(source, sectionTable);
  if (!first) return std::nullopt;
  const std::uint64_t sections = sectionCount != 0 ? sectionCount : first->Size;
  const std::uint64_t strings = stringsIndex != SHN_XINDEX ? stringsIndex : first->Link;
  const std::uint64_t programs = programCount != PN_XNUM ? programCount : first->Info;

  const std::optional<std::uint64_t> sectionTableEnd =
      TableEnd(sectionTable, sections, sectionEntrySize, fileSize);
  if (!sectionTableEnd || sections == 0) return std::nullopt;
  // A file without program headers, such as an object file, may give their entry size as 0, so the
  // size matters only when there are entries.
  if (programs > 0 && programEntrySize < PROGRAM_HEADER_SIZE) return std::nullopt;
  const std::optional<std::uint64_t> programTableEnd =
      TableEnd(programTable, programs, programEntrySize, fileSize);
  if (!programTableEnd) return std::nullopt;

  if (strings >= sections) return std::nullopt;
  const std::optional<SectionHeader> stringTable =
      ReadSectionHeader(source, sectionTable + strings * sectionEntrySize);
  // An index of 0 means that the file has no section names; section 0 has type SHT_NULL, so it is
  // turned away here.
  if (!stringTable || !stringTable->HasFileBytes()) return std::nullopt;

  ElfFacts facts;
  facts.ImageSize = std::max<std::uint64_t>({ELF_HEADER_SIZE, *sectionTableEnd, *programTableEnd});
  facts.FileRanges = {{0, ELF_HEADER_SIZE}, {sectionTable, *sectionTableEnd - sectionTable}};
  // Without program headers the table's end is 0, and subtracting a nonzero programTable from it
  // would wrap to a huge size.
  if (programs > 0) facts.FileRanges.push_back({programTable, *programTableEnd - programTable});
  for (std::uint64_t i = 0; i < programs; ++i) {
    std::uint8_t raw[PROGRAM_HEADER_SIZE];
    if (!source.ReadAt(programTable + i * programEntrySize, raw, sizeof raw)) return std::nullopt;
    const std::uint64_t segmentSize = Get64(raw + 32);
    // Segment ranges are recorded as the file claims them, neither checked against its size nor
    // counted in ImageSize.
    if (segmentSize > 0) facts.FileRanges.push_back({Get64(raw + 8), segmentSize});
  }
  for (std::uint64_t i = 0; i < sections; ++i) {
    // The step is the file's own entry size, which may be larger than the 64 bytes read from each
    // entry.
    const std::optional<SectionHeader> section = ReadSectionHeader(source, sectionTable + i * sectionEntrySize);
    if (!section) return std::nullopt;
    if (!section->HasFileBytes()) continue;
    if (section->Offset > fileSize || section->Size > fileSize - section->Offset) return std::nullopt;
    facts.ImageSize = std::max(facts.ImageSize, section->Offset + section->Size);
    facts.FileRanges.push_back({section->Offset, section->Size});
    if (!facts.Section && NameIs(source, *stringTable, section->Name, sectionName)) {
      facts.Section = ElfSectionPlace{section->Offset, section->Size};
    }
  }
  return facts;
}

bool ElfFacts::Uses(std::uint64_t offset, std::uint64_t size) const {
  // Written without sums, which a segment's claimed offset could overflow.
  return std::any_of(FileRanges.begin(), FileRanges.end(), [&](const ElfSectionPlace& range) {
    if (size == 0 || range.Size == 0) return false;
    // Either the asked bytes start inside the range, or the range starts inside the asked bytes.
    // For a range of 50 bytes at 100, asking for 10 bytes at 90 gives 10 < 10, false, while 11
    // bytes at 90 touch it.
    return offset >= range.Offset ? offset - range.Offset < range.Size : range.Offset - offset < size;
  });
}
