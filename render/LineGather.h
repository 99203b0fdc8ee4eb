// A fixed rearrangement of the bytes of a line, applied to many lines:
// each byte of the result is a chosen byte of the source line or a fixed
// fill byte. The effect frames move every row of a picture through the
// same column map, so the plan is made once a frame and the rows go
// through it sixteen bytes at a time (byte shuffles of windows of the
// source line) where the processor has them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class LineGather {
 public:
  LineGather() = default;
  // sources[j]: the byte of the source line that byte j of the result
  // takes, or a negative value for fill[j]. readable: the bytes of a
  // source line that may be read; every source must lie below it.
  LineGather(std::vector<std::int32_t> sources, std::vector<std::uint8_t> fill, std::size_t readable);

  std::size_t Size() const { return sources_.size(); }
  // Writes Size() bytes to to from the line from (readable bytes long).
  void Apply(std::uint8_t* to, const std::uint8_t* from) const;
  // Apply to two lines in one go: the plan is read once for both.
  void ApplyTwice(std::uint8_t* to, const std::uint8_t* from, std::uint8_t* secondTo,
                  const std::uint8_t* secondFrom) const;
  // Gathers a mask from maskSource and with it makes each line of to[]
  // from the line of from[] (mask bits 1) and back (mask bits 0), for
  // lines (1 or 2) lines; the mask is never stored.
  void Select(const std::uint8_t* maskSource, const std::uint8_t* back, std::size_t lines, std::uint8_t* const* to,
              const std::uint8_t* const* from) const;

  // The plan for a 16-byte chunk of the result: its fill, then the OR of
  // its windows, each a 16-byte piece of the source shuffled into place.
  struct alignas(16) Window {
    std::uint8_t Control[16];  // per result byte: its byte in the window, or 0x80 for none
    std::uint32_t Offset = 0;  // where the window starts in the source line
  };
  struct alignas(16) Chunk {
    std::uint8_t Fill[16];  // the fill bytes of the chunk, 0 where a source byte goes
    std::uint32_t Start = 0;
    std::uint32_t FirstWindow = 0;
    std::uint32_t Windows = 0;
  };

 private:
  void ApplyBytes(std::uint8_t* to, const std::uint8_t* from) const;

  std::vector<std::int32_t> sources_;
  std::vector<std::uint8_t> fill_;
  std::vector<Chunk> chunks_;  // empty: byte by byte
  std::vector<Window> windows_;
};
