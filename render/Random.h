// The show's random numbers: uniform draws, reseeded from the time of day
// at each entry start and each cycle start. Tests fix the seed source.
#pragma once

#include <cstdint>
#include <functional>

// A uniform integer from 0 to n - 1 (0 when n < 1).
int Random(int n);
// Seeds the generator again from the time of day of the platform clock.
void Reseed();
// Replaces the seed source (null restores the time of day).
void SetSeedSource(std::function<std::uint32_t()> source);
