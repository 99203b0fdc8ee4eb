// Copying rows of pixels for the unscaled blits. A large copy to the
// screen goes past the cache: the display reads those rows next, not this
// process, and writing them through the cache reads every destination
// line in first and pushes the source out (a screen-sized photo moved a
// step at a time: a fifth less of the program's time at 1080p, a quarter
// at 4K). So does a copy between bitmaps larger than the cache could
// hold.
#pragma once

#include <cstddef>
#include <cstdint>

// Whether a copy of this many bytes in all should go past the cache: to
// the screen, 4 MiB or more; otherwise at least half of cacheBytes (the
// last cache's size, taken as 32 MiB at most; 0 when unknown, then 16
// MiB).
bool CopiesPastCache(long long bytes, bool toScreen, long long cacheBytes);
// The same for this machine's last cache.
bool CopiesPastCache(long long bytes, bool toScreen);

// n pixels from src to dst (not overlapping), written past the cache.
// The writes are ordered before later ones only once FinishPastCache is
// called.
void CopyRowPastCache(std::uint32_t* dst, const std::uint32_t* src, std::size_t n);
void FinishPastCache();
