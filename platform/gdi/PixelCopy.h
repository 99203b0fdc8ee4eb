// Copying rows of pixels for the unscaled blits. A copy larger than the
// processor's last cache (a screen-sized photo on a 4K screen, moved a
// step at a time) goes past the cache: writing it through the cache reads
// every destination line in first and pushes the source out, and the rows
// copied are read next by the display, not by this process.
#pragma once

#include <cstddef>
#include <cstdint>

// Whether a copy of this many bytes in all should go past the cache: at
// least half of cacheBytes (the last cache's size, taken as 32 MiB at
// most; 0 when unknown, then 16 MiB).
bool CopiesPastCache(long long bytes, long long cacheBytes);
// The same for this machine's last cache.
bool CopiesPastCache(long long bytes);

// n pixels from src to dst (not overlapping), written past the cache.
// The writes are ordered before later ones only once FinishPastCache is
// called.
void CopyRowPastCache(std::uint32_t* dst, const std::uint32_t* src, std::size_t n);
void FinishPastCache();
