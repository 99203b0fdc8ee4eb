/*
 * Implements the checked reads: each ReadAt tests the range first and touches the buffer only
 * after that. A file read moves the handle's file position, so two reads on one handle must not
 * overlap.
 */
#include "saverfile/ByteSource.h"

#include <cstring>
#include <limits>

bool BufferSource::ReadAt(std::uint64_t offset, void* buffer, std::size_t count) const {
  if (!Inside(offset, count)) return false;
  if (count > 0) std::memcpy(buffer, bytes_.data() + offset, count);
  return true;
}

FileSource::FileSource(HFILE file) : file_(file) {
  const long long size = FileSize(file);
  if (size >= 0) {
    size_ = static_cast<std::uint64_t>(size);
    valid_ = true;
  }
}

bool FileSource::ReadAt(std::uint64_t offset, void* buffer, std::size_t count) const {
  if (!valid_ || !Inside(offset, count)) return false;
  // _lread takes its count as a long, so a count beyond that range would change in the cast.
  if (count > static_cast<std::size_t>(std::numeric_limits<long>::max())) return false;
  if (_llseek(file_, static_cast<long long>(offset), FILE_BEGIN) < 0) return false;
  return _lread(file_, buffer, static_cast<long>(count)) == static_cast<long>(count);
}
