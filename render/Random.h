// The show's random numbers: uniform draws, reseeded from the time of day
// at each entry start and each cycle start. Tests fix the seed source.
// The generator is a small one that inlines: the fade effect draws once
// for every pixel position of every frame.
#pragma once

#include <cstdint>
#include <functional>

namespace random_internal {

// xorshift64* state; never 0.
inline std::uint64_t State = 0x9E3779B97F4A7C15ull;

inline std::uint32_t Next32() {
  State ^= State >> 12;
  State ^= State << 25;
  State ^= State >> 27;
  return static_cast<std::uint32_t>((State * 0x2545F4914F6CDD1Dull) >> 32);
}

}  // namespace random_internal

// A uniform integer from 0 to n - 1 (0 when n < 1), by the multiply-shift
// reduction of a 32-bit draw (its bias is below 2^-25 for the n the show uses).
inline int Random(int n) {
  if (n < 1) return 0;
  return static_cast<int>((static_cast<std::uint64_t>(random_internal::Next32()) * static_cast<std::uint32_t>(n)) >> 32);
}

// Seeds the generator again from the time of day of the platform clock.
void Reseed();
// Replaces the seed source (null restores the time of day).
void SetSeedSource(std::function<std::uint32_t()> source);
