#include "saverfile/ImageTrailer.h"
#include "platform/kernel/Utf8.h"

#include "platform/kernel/File.h"
#include "platform/kernel/RunTimeError.h"
#include "saverfile/EntryText.h"
#include "saverfile/StartupValues.h"

#include <algorithm>
#include <optional>

namespace {

constexpr char LOCATION_KEY[] = "Location=";
constexpr std::uint8_t CR = 0x0D;
constexpr std::uint8_t LF = 0x0A;
constexpr std::uint8_t MARK = 0x01;

// Reads the program's own file byte by byte through a buffer. The end of
// the file is a quiet end; any other failure is fatal, or, for a quiet
// reader, ends the reading as the end of the file would and is kept.
class TrailerReader {
 public:
  TrailerReader(const std::string& path, bool quiet) : path_(path), quiet_(quiet) {
    file_ = OpenFile(path, OF_READ | OF_SHARE_DENY_NONE);
    if (file_ == HFILE_ERROR) Fail("opening the program's file ");
  }
  ~TrailerReader() {
    if (file_ != HFILE_ERROR) _lclose(file_);
  }
  TrailerReader(const TrailerReader&) = delete;
  TrailerReader& operator=(const TrailerReader&) = delete;

  bool Failed() const { return failed_; }

  void Seek(std::int64_t offset) {
    used_ = filled_ = 0;
    if (!failed_ && _llseek(file_, offset, FILE_BEGIN) < 0) Fail("positioning in the program's file ");
  }

  std::optional<std::uint8_t> Next() {
    if (failed_) return std::nullopt;
    if (used_ == filled_) {
      const long got = _lread(file_, buffer_.data(), static_cast<long>(buffer_.size()));
      if (got < 0) Fail("reading the program's file ");
      if (got <= 0) return std::nullopt;
      filled_ = static_cast<std::size_t>(got);
      used_ = 0;
    }
    return buffer_[used_++];
  }

 private:
  void Fail(const char* what) {
    if (!quiet_) RunTimeError(LastFileError(), what + path_);
    failed_ = true;
  }

  std::string path_;
  bool quiet_ = false;
  bool failed_ = false;
  HFILE file_ = HFILE_ERROR;
  std::array<std::uint8_t, 4096> buffer_{};
  std::size_t used_ = 0;
  std::size_t filled_ = 0;
};

bool MarkerAt(TrailerReader& reader, std::int64_t offset) {
  reader.Seek(offset);
  for (const std::uint8_t expected : TRAILER_MARKER) {
    const std::optional<std::uint8_t> byte = reader.Next();
    if (!byte || *byte != expected) return false;
  }
  return true;
}

// Scans for the first LF followed by byte 1; true when found.
bool ScanForMarker(TrailerReader& reader) {
  std::uint8_t previous = 0;
  while (const std::optional<std::uint8_t> byte = reader.Next()) {
    if (*byte == MARK && previous == LF) return true;
    previous = *byte;
  }
  return false;
}

// The trailer's lines at offset into *list, Current 1.
void ReadTrailerLines(TrailerReader& reader, std::int64_t offset, ImageList* list) {
  *list = ImageList{};
  list->Current = 1;
  // A made saver's marker lies exactly at its recorded offset. Looking there
  // first keeps a stored file whose last bytes happen to hold LF and 1 from
  // being taken for the marker by the scan.
  const bool atOffset = offset >= 0 && MarkerAt(reader, offset);
  if (!atOffset) {
    reader.Seek(std::max<std::int64_t>(0, offset - TRAILER_SCAN_BACK));
    if (!ScanForMarker(reader)) return;
  }
  std::string line;
  while (list->Count < MAX_IMAGES) {
    const std::optional<std::uint8_t> byte = reader.Next();
    if (!byte) break;
    if (*byte == CR) {
      reader.Next();  // the LF after it
      ++list->Count;
      list->Entries[static_cast<std::size_t>(list->Count)] = line;
      line.clear();
    } else if (line.size() < MAX_ENTRY_TEXT) {
      line += static_cast<char>(*byte);
    }
  }
}

}  // namespace

void ReadImageTrailer() {
  TrailerReader reader(TheStartupValues.ProgramPath, false);
  ReadTrailerLines(reader, TheStartupValues.TrailerOffset, &TheImageList);
}

std::optional<ImageList> PeekImageTrailer(const std::string& programPath, std::int64_t trailerOffset) {
  TrailerReader reader(programPath, true);
  ImageList list;
  ReadTrailerLines(reader, trailerOffset, &list);
  if (reader.Failed()) return std::nullopt;
  return list;
}

std::int32_t StoredDataEnd() { return StoredDataEnd(TheImageList, TheImageList.Current); }

std::int32_t StoredDataEnd(const ImageList& list, int next) {
  return StoredDataEnd(list, next, TheStartupValues.TrailerOffset);
}

std::int32_t StoredDataEnd(const ImageList& list, int next, std::int32_t trailerOffset) {
  if (next == 1) return trailerOffset;
  if (next < 1 || next > MAX_IMAGES) return 0;
  return EntryLocation(list.Entries[static_cast<std::size_t>(next)]);
}

std::string TrailerLine(const std::string& entry, std::int32_t location) {
  std::string text = entry.substr(0, entry.find(LOCATION_KEY));
  text.erase(std::remove(text.begin(), text.end(), static_cast<char>(CR)), text.end());
  const std::string tail = LOCATION_KEY + std::to_string(location);
  if (text.size() + tail.size() > MAX_ENTRY_TEXT) {
    text = std::string(utf8::CutToBytes(text, MAX_ENTRY_TEXT - tail.size()));
  }
  return text + tail;
}

std::vector<std::uint8_t> ComposeTrailer(const ImageList& list, const LocationTable& locations) {
  std::vector<std::uint8_t> bytes(TRAILER_MARKER.begin(), TRAILER_MARKER.end());
  const int count = std::clamp<int>(list.Count, 0, MAX_IMAGES);
  for (int k = 1; k <= count; ++k) {
    const std::string line = TrailerLine(list.Entries[static_cast<std::size_t>(k)], locations[static_cast<std::size_t>(k)]);
    bytes.insert(bytes.end(), line.begin(), line.end());
    bytes.push_back(CR);
    bytes.push_back(LF);
  }
  return bytes;
}
