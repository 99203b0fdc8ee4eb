// A fixed rearrangement of the bytes of a line, applied to many lines:
// each byte of the result is a chosen byte of the source line or a fixed
// fill byte. The effect frames move every row of a picture through the
// same column map, so the plan is made once a frame and the rows go
// through it a chunk at a time: 64 bytes permuted from 128-byte windows
// of the source (AVX-512 VBMI) or 16 bytes shuffled from 16-byte windows
// (SSSE3), where the processor has them; byte by byte otherwise.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class LineGather {
 public:
  enum class Kernel { Bytes, Shuffle16, Permute64 };
  // Whether this processor runs kernel, and the quickest one it runs.
  static bool Runs(Kernel kernel);
  static Kernel Best();

  LineGather() = default;
  // sources[j]: the byte of the source line that byte j of the result
  // takes, or a negative value for fill[j]. readable: the bytes of a
  // source line that may be read; every source must lie below it. A line
  // too short for the kernel's chunks or windows goes byte by byte.
  LineGather(std::vector<std::int32_t> sources, std::vector<std::uint8_t> fill, std::size_t readable,
             Kernel kernel = Best());

  Kernel Used() const { return kernel_; }
  // Writes one byte to to for each source, from the line from (readable
  // bytes long).
  void Apply(std::uint8_t* to, const std::uint8_t* from) const;
  // Apply to two lines in one go: the plan is read once for both.
  void ApplyTwice(std::uint8_t* to, const std::uint8_t* from, std::uint8_t* secondTo,
                  const std::uint8_t* secondFrom) const;
  // Gathers a mask from maskSource and with it makes each line of to[]
  // from the line of from[] (mask bits 1) and back (mask bits 0), for
  // lines (1 or 2) lines; the mask is never stored.
  void Select(const std::uint8_t* maskSource, const std::uint8_t* back, std::size_t lines, std::uint8_t* const* to,
              const std::uint8_t* const* from) const;

  // The plan of a chunk of Lanes bytes of the result: its fill, then the
  // OR of its windows, each a piece of the source moved into place.
  template <std::size_t Lanes>
  struct alignas(64) Window {
    std::uint8_t Control[Lanes];  // per result byte: its byte in the window (16 lanes: 0x80 for none)
    std::uint64_t LaneMask = 0;   // 64 lanes: the result bytes the window gives
    std::uint32_t Offset = 0;     // where the window starts in the source line
  };
  template <std::size_t Lanes>
  struct alignas(64) Chunk {
    std::uint8_t Fill[Lanes];  // the fill bytes of the chunk, 0 where a source byte goes
    std::uint32_t Start = 0;
    std::uint32_t FirstWindow = 0;
    std::uint32_t Windows = 0;
  };
  template <std::size_t Lanes>
  struct Plan {
    std::vector<Chunk<Lanes>> Chunks;
    std::vector<Window<Lanes>> Windows;
  };

 private:
  void ApplyBytes(std::uint8_t* to, const std::uint8_t* from) const;

  std::vector<std::int32_t> sources_;
  std::vector<std::uint8_t> fill_;
  Kernel kernel_ = Kernel::Bytes;
  Plan<16> plan16_;
  Plan<64> plan64_;
};
