// Random access to the bytes of a file or of a buffer, with every read
// checked against the size, so that parsers of outside data cannot read
// past the end whatever offsets the data claims.
#pragma once

#include "platform/kernel/File.h"

#include <cstddef>
#include <cstdint>
#include <span>

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  virtual std::uint64_t Size() const = 0;
  // Reads count bytes at offset. False when they do not all lie inside the
  // source or the read fails.
  virtual bool ReadAt(std::uint64_t offset, void* buffer, std::size_t count) const = 0;

 protected:
  bool Inside(std::uint64_t offset, std::size_t count) const {
    return offset <= Size() && count <= Size() - offset;
  }
};

class BufferSource final : public ByteSource {
 public:
  explicit BufferSource(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  std::uint64_t Size() const override { return bytes_.size(); }
  bool ReadAt(std::uint64_t offset, void* buffer, std::size_t count) const override;

 private:
  std::span<const std::uint8_t> bytes_;
};

// An open file; its size is taken once, when the source is made.
class FileSource final : public ByteSource {
 public:
  explicit FileSource(HFILE file);
  // False when the file's size could not be found.
  bool Valid() const { return valid_; }
  std::uint64_t Size() const override { return size_; }
  bool ReadAt(std::uint64_t offset, void* buffer, std::size_t count) const override;

 private:
  HFILE file_;
  std::uint64_t size_ = 0;
  bool valid_ = false;
};
