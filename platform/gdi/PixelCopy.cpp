#include "platform/gdi/PixelCopy.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

bool CopiesPastCache(long long bytes, bool toScreen, long long cacheBytes) {
  if (toScreen) return bytes >= 4LL << 20;
  // Some virtual machines report a last cache many times the real one:
  // no more than 32 MiB is believed.
  const long long cache = cacheBytes > 0 ? std::min(cacheBytes, 32LL << 20) : 16LL << 20;
  return bytes >= cache / 2;
}

bool CopiesPastCache(long long bytes, bool toScreen) {
  static const long long cache = [] {
    long long size = 0;
#ifdef _SC_LEVEL3_CACHE_SIZE
    size = sysconf(_SC_LEVEL3_CACHE_SIZE);
#endif
    return size > 0 ? size : 0LL;
  }();
  return CopiesPastCache(bytes, toScreen, cache);
}

void CopyRowPastCache(std::uint32_t* dst, const std::uint32_t* src, std::size_t n) {
#if defined(__SSE2__)
  // Pixels one at a time up to a 16-byte boundary of the destination,
  // then 64 bytes a step with streaming stores, then the rest.
  std::size_t i = 0;
  while (i < n && (reinterpret_cast<std::uintptr_t>(dst + i) & 15) != 0) {
    dst[i] = src[i];
    ++i;
  }
  for (; i + 16 <= n; i += 16) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i + 4));
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i + 8));
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i + 12));
    _mm_stream_si128(reinterpret_cast<__m128i*>(dst + i), a);
    _mm_stream_si128(reinterpret_cast<__m128i*>(dst + i + 4), b);
    _mm_stream_si128(reinterpret_cast<__m128i*>(dst + i + 8), c);
    _mm_stream_si128(reinterpret_cast<__m128i*>(dst + i + 12), d);
  }
  for (; i < n; ++i) dst[i] = src[i];
#else
  std::memcpy(dst, src, n * sizeof(Pixel));
#endif
}

void FinishPastCache() {
#if defined(__SSE2__)
  _mm_sfence();
#endif
}
