// The row kernels the effect frames are made with: the byte gather against
// its plain meaning for the maps the effects make (and some they never
// do), reading nothing beyond the readable bytes; and the run of random
// decisions against the same number of single draws.
#include "render/LineBlend.h"
#include "render/LineGather.h"
#include "render/Random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

// One row of the table: Size result bytes are made from a line of Readable bytes. Source must
// return less than Readable, because the expected line is built by indexing the source line with
// it directly.
struct GatherCase {
  const char* Name;
  std::size_t Size;
  std::size_t Readable;
  std::function<std::int32_t(std::int32_t)> Source;  // of result byte j; negative: fill
};

TEST(LineGatherTest, GivesEachByteItsSourceOrFillAndReadsOnlyTheReadableBytes) {
  // Both values are captured by copy, since the returned function outlives this call. The product
  // is cut to a whole number: with 4/3 and 640 readable bytes, byte 100 reads byte 133, while byte
  // 500 would read 666 and is filled instead.
  const auto stretch = [](double scale, std::int32_t readable) {
    return [=](std::int32_t j) {
      const auto s = static_cast<std::int32_t>(j * scale);
      return s < readable ? s : -1;
    };
  };
  // The mirrored pixels keep the order of their three bytes: results 0, 1, 2 read 297, 298, 299
  // and result 3 reads 294. In the row about the last bytes the sources are 15 to 19 of 20, so a
  // window starting at the lowest source would run past the readable end.
  const GatherCase cases[] = {
      {"identity", 640, 640, [](std::int32_t j) { return j; }},
      {"mirror", 640, 640, [](std::int32_t j) { return 639 - j; }},
      {"shrunk by 4/3 with background", 640, 640, stretch(4.0 / 3, 640)},
      {"every fourth byte", 160, 640, stretch(4, 640)},
      {"every 64th byte, a window each", 100, 6400, stretch(64, 6400)},
      {"pixels of three bytes mirrored", 300, 300, [](std::int32_t j) { return (99 - j / 3) * 3 + j % 3; }},
      {"one draw for three bytes", 96, 40, [](std::int32_t j) { return j / 3 + 1 < 40 ? j / 3 + 1 : 39; }},
      {"the last bytes, window moved back", 40, 20, [](std::int32_t j) { return 19 - j % 5; }},
      {"all fill", 50, 50, [](std::int32_t) { return -1; }},
      {"alternate fill", 33, 33, [](std::int32_t j) { return j % 2 ? -1 : 32 - j; }},
      {"shorter than a chunk", 9, 9, [](std::int32_t j) { return 8 - j; }},
      {"a readable line shorter than a chunk", 20, 10, [](std::int32_t j) { return j % 10; }},
  };
  for (const GatherCase& c : cases) {
    std::vector<std::int32_t> sources(c.Size);
    std::vector<std::uint8_t> fill(c.Size);
    for (std::size_t j = 0; j < c.Size; ++j) {
      sources[j] = c.Source(static_cast<std::int32_t>(j));
      // Fill values run from 200 to 249 and change with the position, so a fill byte taken from a
      // neighbouring place shows up.
      fill[j] = static_cast<std::uint8_t>(200 + j % 50);
    }
    // Exactly the readable bytes on the heap: a read past them is caught
    // by the address sanitizer.
    std::vector<std::uint8_t> from(c.Readable);
    // 37 is odd, so the values run through all 256 before any repeats, and reading a nearby wrong
    // byte changes the result. Byte 7, for example, holds 270 - 256 = 14.
    for (std::size_t i = 0; i < from.size(); ++i) from[i] = static_cast<std::uint8_t>(i * 37 + 11);
    std::vector<std::uint8_t> expected(c.Size);
    for (std::size_t j = 0; j < c.Size; ++j) {
      // A filled byte comes from its own place j in the fill, not from a place the map names.
      expected[j] = sources[j] < 0 ? fill[j] : from[static_cast<std::size_t>(sources[j])];
    }
    for (const auto kernel : {LineGather::Kernel::Bytes, LineGather::Kernel::Shuffle16, LineGather::Kernel::Permute64}) {
      // Kernels that Runs turns down are passed over, so the number of kernels checked depends on
      // the machine.
      if (!LineGather::Runs(kernel)) continue;
      const LineGather gather(sources, fill, c.Readable, kernel);
      // The label names the kernel the gather reports as used, which need not be the one asked
      // for.
      const std::string at = std::string(c.Name) + ", kernel " + std::to_string(static_cast<int>(gather.Used()));
      std::vector<std::uint8_t> to(c.Size, 0);
      gather.Apply(to.data(), from.data());
      EXPECT_EQ(to, expected) << at;
      // Two lines at once, and a mask picking between the source and the fill.
      std::vector<std::uint8_t> second(c.Size, 0);
      std::vector<std::uint8_t> firstCopy(c.Size, 0);
      std::uint8_t* const lines[] = {firstCopy.data(), second.data()};
      // Both lines read the same source, so both must equal the expected line.
      gather.ApplyTwice(lines[0], from.data(), lines[1], from.data());
      EXPECT_EQ(firstCopy, expected) << at;
      EXPECT_EQ(second, expected) << at;
      std::vector<std::uint8_t> picture(c.Size), back(c.Size), selected(c.Size);
      for (std::size_t j = 0; j < c.Size; ++j) {
        picture[j] = static_cast<std::uint8_t>(j);
        // The complement differs from the picture in all eight bits, so each result bit tells
        // which line it came from. With picture 0x05, back 0xFA and mask 0x0F the result is 0x05 |
        // 0xF0 = 0xF5.
        back[j] = static_cast<std::uint8_t>(~j);
      }
      std::uint8_t* const out[] = {selected.data()};
      const std::uint8_t* const in[] = {picture.data()};
      gather.Select(from.data(), back.data(), 1, out, in);
      for (std::size_t j = 0; j < c.Size; ++j) {
        ASSERT_EQ(selected[j], (picture[j] & expected[j]) | (back[j] & ~expected[j])) << at << " byte " << j;
      }
    }
  }
}

TEST(LineGatherTest, LongLinesUseTheQuickestKernelTheProcessorHas) {
  const std::vector<std::int32_t> mirror = [] {
    std::vector<std::int32_t> v(640);
    for (std::int32_t j = 0; j < 640; ++j) v[static_cast<std::size_t>(j)] = 639 - j;
    return v;
  }();
  // The mirror has no negative source, so an empty fill is enough here.
  EXPECT_EQ(LineGather(mirror, {}, 640).Used(), LineGather::Best());
  EXPECT_EQ(LineGather(mirror, {}, 640, LineGather::Kernel::Bytes).Used(), LineGather::Kernel::Bytes);
}

TEST(LineBlendTest, TakesEachBitFromTheLineItsMaskNames) {
  // 70 is 64 + 6, so a blend working in blocks of 8, 16, 32 or 64 bytes also has a remainder to
  // deal with.
  std::vector<std::uint8_t> from(70), back(70), keep(70), to(70);
  for (std::size_t j = 0; j < 70; ++j) {
    from[j] = static_cast<std::uint8_t>(j);
    back[j] = static_cast<std::uint8_t>(0xA0 + j);
    // Whole-byte masks alternate with one that splits the byte: byte 3 is taken from the first
    // line as 0x03, byte 4 from the back line as 0xA4.
    keep[j] = j % 3 == 0 ? 0xFF : (j % 3 == 1 ? 0 : 0x0F);
  }
  BlendLine(to.data(), from.data(), back.data(), keep.data(), 70);
  for (std::size_t j = 0; j < 70; ++j) {
    EXPECT_EQ(to[j], (from[j] & keep[j]) | (back[j] & ~keep[j])) << j;
  }
}

TEST(RandomAboveMaskTest, DecidesAsSingleDrawsWouldAndMovesTheGeneratorOnAsFar) {
  struct Case {
    int N, Limit;
    std::size_t Count;
  };
  // Limits 8 and -1 with N = 9 are the two ends: no draw from 0 to 8 is above 8, and all are above
  // -1. With N = 0 the mask need only agree with whatever the single draw gives.
  const Case cases[] = {{9, 2, 1000}, {9, 0, 77}, {9, 7, 333}, {9, 8, 50}, {9, -1, 40}, {6, 3, 17}, {0, 0, 9}, {0, -1, 9}};
  for (const Case& c : cases) {
    SetSeedSource([] { return 4242u; });
    Reseed();
    std::vector<bool> single(c.Count);
    for (std::size_t i = 0; i < c.Count; ++i) single[i] = Random(c.N) > c.Limit;
    // The draw after the single ones marks how far the generator has moved; the same draw after
    // the mask must match it.
    const int after = Random(1000);
    // Seeding again from the same fixed source restarts the sequence, so the mask is made from the
    // draws the loop above saw.
    Reseed();
    // 0x55 is neither of the two valid results, so a byte left unwritten fails.
    std::vector<std::uint8_t> mask(c.Count, 0x55);
    RandomAboveMask(c.N, c.Limit, c.Count, mask.data());
    const std::string at = std::to_string(c.N) + " above " + std::to_string(c.Limit);
    for (std::size_t i = 0; i < c.Count; ++i) ASSERT_EQ(mask[i], single[i] ? 0xFF : 0) << at << " draw " << i;
    EXPECT_EQ(Random(1000), after) << at;
  }
  // The seed source is global; without this later tests would go on with the fixed seed.
  SetSeedSource(nullptr);
}

TEST(RandomTest, DrawsAreSpreadEvenlyAndSeedsGiveTheirOwnRuns) {
  SetSeedSource([] { return 1u; });
  Reseed();
  // Each draw is used as an index, so this relies on Random(9) staying within 0 to 8.
  int counts[9] = {};
  for (int i = 0; i < 90000; ++i) ++counts[Random(9)];
  // The deviation is the root of 90000 * 1/9 * 8/9, about 94. The seed is fixed, so the counts are
  // the same on each run.
  for (int count : counts) EXPECT_NEAR(count, 10000, 400);  // about 4 standard deviations
  std::vector<int> first;
  // The wide range makes twenty equal draws from two different seeds practically impossible.
  for (int i = 0; i < 20; ++i) first.push_back(Random(1 << 30));
  SetSeedSource([] { return 2u; });
  Reseed();
  std::vector<int> second;
  for (int i = 0; i < 20; ++i) second.push_back(Random(1 << 30));
  EXPECT_NE(first, second);
  SetSeedSource(nullptr);
}

}  // namespace
