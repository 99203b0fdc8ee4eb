#include "render/Random.h"

#include "platform/kernel/Clock.h"

#include <cstring>

namespace {

std::function<std::uint32_t()>& SeedSource() {
  static std::function<std::uint32_t()> source;
  return source;
}

std::uint32_t TimeOfDaySeed() {
  const TimeOfDay t = PlatformClock().LocalTime();
  return static_cast<std::uint32_t>(((t.Hour * 60 + t.Minute) * 60 + t.Second) * 100 + t.Hundredths);
}

// Draw i is above the limit exactly when it is at least threshold; written
// as a plain loop over independent draws so that the compiler makes it
// vector code.
inline void AboveMaskLoop(std::uint32_t key, std::uint32_t counter, std::uint32_t threshold, std::size_t count,
                          std::uint8_t* mask) {
  // The counter runs in 32 bits beside the index, so the vector code keeps
  // 32-bit lanes throughout.
  for (std::size_t i = 0; i < count; ++i, ++counter) {
    mask[i] = random_internal::Draw(key, counter) >= threshold ? 0xFF : 0;
  }
}

#if defined(__x86_64__) && defined(__GNUC__)
// 512-bit vectors: GCC is told to prefer them, Clang to allow them.
#if defined(__clang__)
#define GLIMMER_WIDEST_TARGET __attribute__((target("avx512f,avx512bw"), min_vector_width(512)))
#else
#define GLIMMER_WIDEST_TARGET __attribute__((target("avx512f,avx512bw,prefer-vector-width=512")))
#endif

GLIMMER_WIDEST_TARGET void AboveMaskWidest(
    std::uint32_t key, std::uint32_t counter, std::uint32_t threshold, std::size_t count, std::uint8_t* mask) {
  AboveMaskLoop(key, counter, threshold, count, mask);
}

__attribute__((target("avx2"))) void AboveMaskWide(std::uint32_t key, std::uint32_t counter,
                                                   std::uint32_t threshold, std::size_t count, std::uint8_t* mask) {
  AboveMaskLoop(key, counter, threshold, count, mask);
}
#endif

void AboveMask(std::uint32_t key, std::uint32_t counter, std::uint32_t threshold, std::size_t count,
               std::uint8_t* mask) {
#if defined(__x86_64__) && defined(__GNUC__)
  static const bool widest = __builtin_cpu_supports("avx512bw");
  if (widest) {
    AboveMaskWidest(key, counter, threshold, count, mask);
    return;
  }
  static const bool wide = __builtin_cpu_supports("avx2");
  if (wide) {
    AboveMaskWide(key, counter, threshold, count, mask);
    return;
  }
#endif
  AboveMaskLoop(key, counter, threshold, count, mask);
}

}  // namespace

void RandomAboveMask(int n, int limit, std::size_t count, std::uint8_t* mask) {
  using random_internal::State;
  if (n < 1) n = 0;
  // Bounded(d, n) <= limit  <=>  d * n < (limit + 1) * 2^32  <=>  d < threshold.
  const std::uint64_t threshold =
      limit < 0 ? 0 : (n == 0 ? ~0ull : (((static_cast<std::uint64_t>(limit) + 1) << 32) + static_cast<std::uint64_t>(n) - 1) / static_cast<std::uint64_t>(n));
  if (threshold > 0xFFFFFFFFull) {
    std::memset(mask, 0, count);  // every draw is at most the limit
  } else {
    AboveMask(State.Key, State.Counter, static_cast<std::uint32_t>(threshold), count, mask);
  }
  RandomSkip(count);
}

void Reseed() {
  const std::uint32_t seed = SeedSource() ? SeedSource()() : TimeOfDaySeed();
  // Spread the seed over key and counter (SplitMix64's mix).
  std::uint64_t z = static_cast<std::uint64_t>(seed) + 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  random_internal::State = {static_cast<std::uint32_t>(z), static_cast<std::uint32_t>(z >> 32)};
}

void SetSeedSource(std::function<std::uint32_t()> source) { SeedSource() = std::move(source); }

void ResetRandom() {
  random_internal::State = random_internal::GeneratorState{};
  SeedSource() = nullptr;
}
