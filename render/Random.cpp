#include "render/Random.h"

#include "platform/kernel/Clock.h"

namespace {

std::function<std::uint32_t()>& SeedSource() {
  static std::function<std::uint32_t()> source;
  return source;
}

std::uint32_t TimeOfDaySeed() {
  const TimeOfDay t = PlatformClock().LocalTime();
  return static_cast<std::uint32_t>(((t.Hour * 60 + t.Minute) * 60 + t.Second) * 100 + t.Hundredths);
}

}  // namespace

void Reseed() {
  const std::uint32_t seed = SeedSource() ? SeedSource()() : TimeOfDaySeed();
  // Spread the seed over the whole state (SplitMix64's mix).
  std::uint64_t z = static_cast<std::uint64_t>(seed) + 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  random_internal::State = z ^ (z >> 31);
}

void SetSeedSource(std::function<std::uint32_t()> source) { SeedSource() = std::move(source); }
