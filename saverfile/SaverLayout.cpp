/*
 * Finds the saver record inside a program's ELF file and converts its two parts, the stamp and the
 * description entry, between bytes and values. The layout readers all end in one function, which
 * checks the ELF facts and turns offsets within the section into file offsets. The stamp and
 * description readers take such file offsets and open the program's file afresh for each call. A
 * file without a usable layout gives an empty result, while a failed read of the stamp or
 * description is a run-time error.
 */
#include "saverfile/SaverLayout.h"
#include "platform/kernel/Utf8.h"

#include "platform/kernel/RunTimeError.h"
#include "saverfile/ElfImage.h"

#include <algorithm>
#include <limits>

namespace {

std::optional<ProgramLayout> LayoutFrom(const ByteSource& source) {
  const std::optional<ElfFacts> facts = ReadElfFacts(source, SAVER_RECORD_SECTION);
  if (!facts || !facts->Section) return std::nullopt;
  // Offsets in a saver file (Location, the trailer's offset) are signed
  // 32-bit values, so the image must fit below their limit.
  if (facts->ImageSize > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
    return std::nullopt;
  }
  // Checked once here, so that code using the two offsets below need not test the section's size
  // again.
  if (facts->Section->Size < SAVER_RECORD_SIZE) return std::nullopt;
  ProgramLayout layout;
  layout.SectionOffset = static_cast<std::int64_t>(facts->Section->Offset);
  layout.SectionSize = static_cast<std::int64_t>(facts->Section->Size);
  layout.DescriptionOffset = layout.SectionOffset + DESCRIPTION_OFFSET;
  layout.StampOffset = layout.SectionOffset + STAMP_OFFSET;
  layout.ImageSize = static_cast<std::int64_t>(facts->ImageSize);
  return layout;
}

// An own-file handle that closes itself; the open is fatal when it fails.
class OwnFile {
 public:
  explicit OwnFile(const std::string& path) : file_(OpenFile(path, OF_READ | OF_SHARE_DENY_NONE)) {
    if (file_ == HFILE_ERROR) RunTimeError(LastFileError(), "opening the program's file " + path);
  }
  ~OwnFile() { _lclose(file_); }
  OwnFile(const OwnFile&) = delete;
  OwnFile& operator=(const OwnFile&) = delete;

  void ReadAt(std::int64_t offset, void* buffer, long count, const std::string& what) {
    // A negative offset never reaches the seek, so there is no file error to fetch and
    // ERROR_DISK_READ stands in.
    if (offset < 0 || _llseek(file_, offset, FILE_BEGIN) < 0) {
      RunTimeError(offset < 0 ? ERROR_DISK_READ : LastFileError(), "positioning in the program's file");
    }
    const long got = _lread(file_, buffer, count);
    if (got < 0) RunTimeError(LastFileError(), "reading " + what + " of the program's file");
    // A short count is no failed call: the file ended inside the record, so the error is named
    // here.
    if (got != count) RunTimeError(ERROR_DISK_READ, "reading " + what + " of the program's file");
  }

 private:
  HFILE file_;
};

}  // namespace

std::optional<ProgramLayout> ParseProgramLayout(std::span<const std::uint8_t> file) {
  return LayoutFrom(BufferSource(file));
}

// The handle stays open for the caller; WriteSaverFile copies from it next, after seeking back to
// 0.
std::optional<ProgramLayout> ReadProgramLayout(HFILE file) {
  const FileSource source(file);
  if (!source.Valid()) return std::nullopt;
  return LayoutFrom(source);
}

std::optional<ProgramLayout> ReadProgramLayout(const std::string& path) {
  const HFILE file = OpenFile(path, OF_READ | OF_SHARE_DENY_NONE);
  if (file == HFILE_ERROR) return std::nullopt;
  std::optional<ProgramLayout> layout = ReadProgramLayout(file);
  _lclose(file);
  return layout;
}

SaverStamp MadeSaverStamp(std::int32_t trailerOffset) {
  SaverStamp stamp;
  stamp.Words = {0, MADE_SAVER_MARK, 0, static_cast<std::uint32_t>(trailerOffset)};
  return stamp;
}

std::array<std::uint8_t, SAVER_STAMP_SIZE> StampBytes(const SaverStamp& stamp) {
  std::array<std::uint8_t, SAVER_STAMP_SIZE> bytes{};
  for (std::size_t w = 0; w < stamp.Words.size(); ++w) {
    // Shifting fixes the order as low byte first on any host: the word 0x00012345 becomes 45 23 01
    // 00.
    for (std::size_t b = 0; b < 4; ++b) bytes[w * 4 + b] = static_cast<std::uint8_t>(stamp.Words[w] >> (8 * b));
  }
  return bytes;
}

SaverStamp StampFromBytes(std::span<const std::uint8_t, SAVER_STAMP_SIZE> bytes) {
  SaverStamp stamp;
  for (std::size_t w = 0; w < stamp.Words.size(); ++w) {
    std::uint32_t word = 0;
    // Widened before the shift, since a byte promoted to int could be shifted into the sign bit by
    // 24.
    for (std::size_t b = 0; b < 4; ++b) word |= static_cast<std::uint32_t>(bytes[w * 4 + b]) << (8 * b);
    stamp.Words[w] = word;
  }
  return stamp;
}

std::vector<std::uint8_t> DescriptionEntryBytes(const std::string& description) {
  // A description longer than the entry holds is cut between characters.
  const std::size_t n = utf8::CutToBytes(description, MAX_DESCRIPTION).size();
  std::vector<std::uint8_t> bytes;
  bytes.reserve(1 + DESCRIPTION_PREFIX_LENGTH + n + DESCRIPTION_ZERO_TAIL);
  // The length counts the prefix and text but not the zeros: "Stars" gives 9 + 5 = 14, in an entry
  // of 1 + 9 + 5 + 16 = 31 bytes.
  bytes.push_back(static_cast<std::uint8_t>(DESCRIPTION_PREFIX_LENGTH + n));
  bytes.insert(bytes.end(), DESCRIPTION_PREFIX, DESCRIPTION_PREFIX + DESCRIPTION_PREFIX_LENGTH);
  bytes.insert(bytes.end(), description.begin(), description.begin() + static_cast<std::ptrdiff_t>(n));
  bytes.insert(bytes.end(), DESCRIPTION_ZERO_TAIL, 0);
  return bytes;
}

SaverStamp ReadSaverStamp(const std::string& programPath, std::int64_t stampOffset) {
  OwnFile file(programPath);
  std::array<std::uint8_t, SAVER_STAMP_SIZE> bytes{};
  file.ReadAt(stampOffset, bytes.data(), static_cast<long>(bytes.size()), "the saver stamp");
  return StampFromBytes(bytes);
}

std::string ReadOwnDescription(const std::string& programPath, std::int64_t descriptionOffset) {
  OwnFile file(programPath);
  char bytes[MAX_DESCRIPTION] = {};
  file.ReadAt(descriptionOffset + static_cast<std::int64_t>(DESCRIPTION_TEXT_OFFSET), bytes, static_cast<long>(sizeof bytes),
              "the description");
  const char* begin = bytes;
  // A text that fills all 30 bytes has no zero among them; the search then stops at the end of the
  // buffer.
  return std::string(begin, std::find(begin, begin + MAX_DESCRIPTION, '\0'));
}
