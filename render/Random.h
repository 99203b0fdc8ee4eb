// The show's random numbers: uniform draws, reseeded from the time of day
// at each entry start and each cycle start. Tests fix the seed source.
//
// The generator is counter based: draw i of a seed is a hash of the
// counter value i, so a run of draws has no chain from one to the next
// and is computed many at a time (the fade effect draws once for every
// pixel position of every frame).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace random_internal {

struct GeneratorState {
  std::uint32_t Key = 0x9E3779B9u;
  std::uint32_t Counter = 0;
};
inline GeneratorState State;

// The draw for counter value counter of key: a Weyl step hashed by a
// 32-bit bijection with low bias (two multiply-xorshift rounds), so one
// key's 2^32 draws are every 32-bit value once.
inline std::uint32_t Draw(std::uint32_t key, std::uint32_t counter) {
  std::uint32_t x = counter * 0x9E3779B9u + key;
  x ^= x >> 16;
  x *= 0x21F0AAADu;
  x ^= x >> 15;
  x *= 0x735A2D97u;
  x ^= x >> 15;
  return x;
}

inline std::uint32_t Bounded(std::uint32_t draw, int n) {
  return static_cast<std::uint32_t>((static_cast<std::uint64_t>(draw) * static_cast<std::uint32_t>(n)) >> 32);
}

}  // namespace random_internal

// A uniform integer from 0 to n - 1 (0 when n < 1), by the multiply-shift
// reduction of a 32-bit draw (its bias is below 2^-25 for the n the show uses).
inline int Random(int n) {
  using namespace random_internal;
  const std::uint32_t draw = Draw(State.Key, State.Counter++);
  return n < 1 ? 0 : static_cast<int>(Bounded(draw, n));
}

// Makes the next count draws of Random(n), in order, and sets mask[i] to
// 0xFF where draw i is above limit and to 0 where it is at most limit:
// what count calls of Random(n) > limit would give, many draws at a time.
void RandomAboveMask(int n, int limit, std::size_t count, std::uint8_t* mask);

// Moves the generator on as count draws would.
inline void RandomSkip(std::size_t count) { random_internal::State.Counter += static_cast<std::uint32_t>(count); }

// Seeds the generator again from the time of day of the platform clock.
void Reseed();
// Replaces the seed source (null restores the time of day).
void SetSeedSource(std::function<std::uint32_t()> source);
// The generator as the program starts: its first key and counter, seeded
// from the time of day.
void ResetRandom();
