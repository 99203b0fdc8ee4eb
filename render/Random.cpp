#include "render/Random.h"

#include "platform/kernel/Clock.h"

#include <random>

namespace {

std::mt19937& Generator() {
  static std::mt19937 generator(1);
  return generator;
}

std::function<std::uint32_t()>& SeedSource() {
  static std::function<std::uint32_t()> source;
  return source;
}

std::uint32_t TimeOfDaySeed() {
  const TimeOfDay t = PlatformClock().LocalTime();
  return static_cast<std::uint32_t>(((t.Hour * 60 + t.Minute) * 60 + t.Second) * 100 + t.Hundredths);
}

}  // namespace

int Random(int n) {
  if (n < 1) return 0;
  return std::uniform_int_distribution<int>(0, n - 1)(Generator());
}

void Reseed() { Generator().seed(SeedSource() ? SeedSource()() : TimeOfDaySeed()); }

void SetSeedSource(std::function<std::uint32_t()> source) { SeedSource() = std::move(source); }
