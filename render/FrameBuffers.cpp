/*
 * Keeps one zero-filled block per effect under a joint byte limit. Allocate has to succeed first:
 * for an absent buffer Lock copies nothing and Pixels returns null.
 */
#include "render/FrameBuffers.h"

#include <algorithm>
#include <cstring>
#include <new>

bool FrameBuffers::Allocate(int effect, std::size_t size) {
  FrameBuffer& buffer = (*this)[effect];
  // The old block goes first, so that HeldBytes does not count it against its replacement.
  buffer = FrameBuffer{};
  const std::size_t held = HeldBytes();
  // Subtracting from the limit avoids a sum that could wrap: with limit 100, 70 held and 40
  // wanted, 70 exceeds 60 and the call fails.
  if (size > ByteLimit || held > ByteLimit - size) return false;
  try {
    buffer.Block.assign(size, 0);
  } catch (const std::bad_alloc&) {
    buffer = FrameBuffer{};
    return false;
  }
  buffer.Present = true;
  return true;
}

void FrameBuffers::Lock(int effect, const std::vector<std::uint8_t>& imageBlock, std::uint32_t bitsOffset) {
  FrameBuffer& buffer = (*this)[effect];
  if (!buffer.Present) return;
  const std::size_t headers = std::min<std::size_t>({bitsOffset, imageBlock.size(), buffer.Block.size()});
  if (headers > 0) std::memcpy(buffer.Block.data(), imageBlock.data(), headers);
}

std::uint8_t* FrameBuffers::Pixels(int effect, std::uint32_t bitsOffset) {
  FrameBuffer& buffer = (*this)[effect];
  if (!buffer.Present || bitsOffset > buffer.Block.size()) return nullptr;
  return buffer.Block.data() + bitsOffset;
}

void FrameBuffers::Free() {
  for (FrameBuffer& buffer : Buffers) buffer = FrameBuffer{};
}

std::size_t FrameBuffers::HeldBytes() const {
  std::size_t held = 0;
  for (const FrameBuffer& buffer : Buffers) held += buffer.Block.size();
  return held;
}
