// The frame buffers of the effects being computed: one block per enabled
// effect, of the size of the loaded image's block and laid out like it
// (information header, colour table, then the frame's pixels), so that a
// buffer becomes a bitmap with one CreateDIBitmap call.
#pragma once

#include "render/EffectLimits.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

struct FrameBuffer {
  std::vector<std::uint8_t> Block;
  bool Present = false;
};

struct FrameBuffers {
  std::array<FrameBuffer, EFFECT_ROWS + 1> Buffers{};  // 1 to 6, by effect number
  // The most bytes the buffers may hold together; beyond it an allocation
  // fails as when memory runs short. No limit unless a test sets one.
  std::size_t ByteLimit = std::numeric_limits<std::size_t>::max();

  FrameBuffer& operator[](int effect) { return Buffers[static_cast<std::size_t>(effect)]; }
  bool Present(int effect) const { return Buffers[static_cast<std::size_t>(effect)].Present; }

  // A zero-filled block of size bytes for effect; false, and the buffer
  // absent, when it cannot be had.
  bool Allocate(int effect, std::size_t size);
  // Copies the first bitsOffset bytes of imageBlock (the headers) into
  // effect's buffer.
  void Lock(int effect, const std::vector<std::uint8_t>& imageBlock, std::uint32_t bitsOffset);
  // Where effect's frame pixels go: bitsOffset bytes into its block.
  std::uint8_t* Pixels(int effect, std::uint32_t bitsOffset);
  // Frees every buffer.
  void Free();
  std::size_t HeldBytes() const;
};
