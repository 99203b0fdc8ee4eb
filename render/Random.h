// The show's random numbers: uniform draws, reseeded from the time of day
// at each entry start and each cycle start. Tests fix the seed source.
// The generator is a small one that inlines: the fade effect draws once
// for every pixel position of every frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace random_internal {

// wyrand: the state only counts up, and each output is a 64 x 64-bit
// product folded, so consecutive draws do not wait for one another.
inline std::uint64_t State = 0x9E3779B97F4A7C15ull;

__extension__ typedef unsigned __int128 Wide;  // g++'s 128-bit integer

inline std::uint32_t Next32(std::uint64_t& state) {
  state += 0xA0761D6478BD642Full;
  const Wide t = static_cast<Wide>(state) * (state ^ 0xE7037ED1A0B428DBull);
  return static_cast<std::uint32_t>((static_cast<std::uint64_t>(t >> 64) ^ static_cast<std::uint64_t>(t)) >> 32);
}

inline std::uint32_t Bounded(std::uint32_t draw, int n) {
  return static_cast<std::uint32_t>((static_cast<std::uint64_t>(draw) * static_cast<std::uint32_t>(n)) >> 32);
}

}  // namespace random_internal

// A uniform integer from 0 to n - 1 (0 when n < 1), by the multiply-shift
// reduction of a 32-bit draw (its bias is below 2^-25 for the n the show uses).
inline int Random(int n) {
  if (n < 1) return 0;
  return static_cast<int>(random_internal::Bounded(random_internal::Next32(random_internal::State), n));
}

// Draws count numbers from 0 to n - 1 and hands each to sink(i, r) in
// order: the same numbers as count calls of Random(n), drawn faster.
template <class Sink>
inline void RandomRun(int n, std::size_t count, Sink sink) {
  // The state stays in a register for the whole run.
  std::uint64_t state = random_internal::State;
  const auto bound = static_cast<std::uint32_t>(n < 1 ? 0 : n);
  for (std::size_t i = 0; i < count; ++i) {
    state += 0xA0761D6478BD642Full;
    const random_internal::Wide t = static_cast<random_internal::Wide>(state) * (state ^ 0xE7037ED1A0B428DBull);
    const auto draw = static_cast<std::uint32_t>((static_cast<std::uint64_t>(t >> 64) ^ static_cast<std::uint64_t>(t)) >> 32);
    sink(i, static_cast<int>((static_cast<std::uint64_t>(draw) * bound) >> 32));
  }
  random_internal::State = state;
}

// Seeds the generator again from the time of day of the platform clock.
void Reseed();
// Replaces the seed source (null restores the time of day).
void SetSeedSource(std::function<std::uint32_t()> source);
