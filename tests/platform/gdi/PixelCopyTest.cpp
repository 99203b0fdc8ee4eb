// The copy past the cache that large unscaled blits use.
#include "platform/gdi/PixelCopy.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using Pixel = std::uint32_t;

TEST(PixelCopyTest, ARowCopiedPastTheCacheIsThePlainCopyAndNothingMore) {
  constexpr Pixel FENCE = 0xFEEDF00Du;
  for (std::size_t shift = 0; shift < 4; ++shift) {
    for (std::size_t n : {0u, 1u, 3u, 4u, 15u, 16u, 17u, 31u, 32u, 64u, 70u, 1027u}) {
      std::vector<Pixel> source(n + 1);
      for (std::size_t i = 0; i < source.size(); ++i) source[i] = static_cast<Pixel>(i * 2654435761u);
      std::vector<Pixel> target(n + 8, FENCE);
      // The source starts a pixel off its allocation too: neither side
      // need be aligned.
      CopyRowPastCache(target.data() + shift, source.data() + 1, n);
      FinishPastCache();
      for (std::size_t i = 0; i < target.size(); ++i) {
        const bool copied = i >= shift && i < shift + n;
        ASSERT_EQ(target[i], copied ? source[i - shift + 1] : FENCE) << "shift " << shift << ", n " << n << ", at " << i;
      }
    }
  }
}

TEST(PixelCopyTest, CopiesToTheScreenOfFourMegabytesAndOthersOfHalfTheLastCacheGoPastIt) {
  constexpr long long MiB = 1LL << 20;
  struct Case {
    long long Bytes;
    bool ToScreen;
    long long Cache;
    bool Past;
  };
  const Case cases[] = {
      {4 * MiB - 1, true, 32 * MiB, false},  {4 * MiB, true, 32 * MiB, true},    // the display reads them next
      {4 * MiB - 1, false, 8 * MiB, false},  {4 * MiB, false, 8 * MiB, true},    // a small cache
      {16 * MiB - 1, false, 32 * MiB, false}, {16 * MiB, false, 32 * MiB, true}, // this size or more is believed as 32 MiB
      {16 * MiB - 1, false, 320 * MiB, false}, {16 * MiB, false, 320 * MiB, true},
      {8 * MiB - 1, false, 0, false},        {8 * MiB, false, 0, true},          // unknown: 16 MiB
      {0, false, 0, false},                  {0, true, 0, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CopiesPastCache(c.Bytes, c.ToScreen, c.Cache), c.Past) << c.Bytes << (c.ToScreen ? " to the screen" : "")
                                                                     << " of " << c.Cache;
  }
}

}  // namespace
