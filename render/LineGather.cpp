/*
 * Rearranges the bytes of a line by a fixed map: byte j takes the source byte that the map names,
 * or its fill byte where the entry is negative. The constructor chooses a kernel from the
 * processor and the line's sizes, and for the vector kernels BuildPlan turns the map into chunks
 * and windows once, to be reused for each line. Apply, ApplyTwice and Select then branch on that
 * kernel and give the same bytes whichever it is. Select gathers a mask instead of pixels and
 * blends whole lines with it.
 */
#include "render/LineGather.h"

#include "render/LineBlend.h"

#include <algorithm>
#include <cstring>
#include <utility>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
// The vector kernels need both x86-64 intrinsics and GNU target attributes. Elsewhere the name
// stays undefined, which #if reads as 0, and only the byte loop is built.
#define GLIMMER_VECTOR_GATHER 1
#endif

namespace {

template <std::size_t Lanes>
using Chunk = LineGather::Chunk<Lanes>;
template <std::size_t Lanes>
using Window = LineGather::Window<Lanes>;

// Chunks every Lanes bytes, the last one ending with the line (it may
// overlap the one before it, so no store goes past the line). A chunk's
// windows lie every span bytes from its lowest source, the last ones moved
// back to stay within the readable bytes; only those that hold a source of
// the chunk are kept, usually one or two.
template <std::size_t Lanes>
void BuildPlan(LineGather::Plan<Lanes>& plan, const std::vector<std::int32_t>& sources,
               const std::vector<std::uint8_t>& fill, std::size_t readable, std::size_t span,
               std::uint8_t noControl) {
  const std::size_t size = sources.size();
  plan.Chunks.reserve((size + Lanes - 1) / Lanes);
  for (std::size_t start = 0; start < size; start += Lanes) {
    Chunk<Lanes> chunk{};
    // With 40 bytes and 16 lanes the chunks start at 0, 16 and 24; the last writes bytes 24 to 31
    // again with the same values. The size must be at least Lanes, or the subtraction wraps; the
    // constructor sees to that.
    chunk.Start = static_cast<std::uint32_t>(std::min(start, size - Lanes));
    chunk.FirstWindow = static_cast<std::uint32_t>(plan.Windows.size());
    const std::int32_t* source = sources.data() + chunk.Start;
    std::int32_t lowest = -1;
    for (std::size_t lane = 0; lane < Lanes; ++lane) {
      // Lanes with a source hold 0 here, because the kernels OR the gathered bytes onto the fill.
      chunk.Fill[lane] = source[lane] < 0 ? fill[chunk.Start + lane] : 0;
      // lowest stays -1 when the whole chunk is background. The loop below then opens no window,
      // and the kernels store the fill alone.
      if (source[lane] >= 0 && (lowest < 0 || source[lane] < lowest)) lowest = source[lane];
    }
    // Each lane opens at most one window, so Lanes entries are enough even when the sources are
    // scattered.
    std::int32_t opened[Lanes];  // the window number of each window of this chunk
    std::size_t count = 0;
    for (std::size_t lane = 0; lane < Lanes && lowest >= 0; ++lane) {
      if (source[lane] < 0) continue;
      // With span 16 and lowest 100, source 120 gives 20 / 16 = 1, the window that starts at 116.
      const auto number = static_cast<std::int32_t>(static_cast<std::size_t>(source[lane] - lowest) / span);
      std::size_t w = 0;
      while (w < count && opened[w] != number) ++w;
      if (w == count) {
        Window<Lanes> window;
        // Lanes that belong to another window must come out as 0. For the 16-byte kernel the
        // control itself does this with 0x80; the 64-byte kernel uses LaneMask, so its filler
        // value does not matter.
        std::memset(window.Control, noControl, sizeof window.Control);
        // A window at 116 with 125 readable bytes moves back to 109. It still covers its sources,
        // which lie below readable, and readable must be at least span for the subtraction to
        // hold.
        window.Offset = static_cast<std::uint32_t>(
            std::min(static_cast<std::size_t>(lowest) + span * static_cast<std::size_t>(number), readable - span));
        plan.Windows.push_back(window);
        opened[count++] = number;
      }
      // The window is looked up by index because push_back may move the array, which would leave
      // an earlier reference dangling.
      Window<Lanes>& window = plan.Windows[chunk.FirstWindow + w];
      // The control counts from the offset after any move back: source 120 is byte 4 of a window
      // at 116, but byte 11 of one at 109.
      window.Control[lane] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(source[lane]) - window.Offset);
      // Only the 64-byte kernel reads this mask, one bit per lane.
      window.LaneMask |= std::uint64_t{1} << lane;
    }
    chunk.Windows = static_cast<std::uint32_t>(count);
    plan.Chunks.push_back(chunk);
  }
}

#if GLIMMER_VECTOR_GATHER

// The lines of a kernel call held in locals: a store through a line could
// alias the caller's arrays of pointers, which would then be read again
// for every chunk.
template <std::size_t Lines>
struct LinePointers {
  std::uint8_t* To[Lines];
  const std::uint8_t* From[Lines];
  LinePointers(std::uint8_t* const* to, const std::uint8_t* const* from) {
    for (std::size_t line = 0; line < Lines; ++line) {
      To[line] = to[line];
      From[line] = from[line];
    }
  }
};

// 16 bytes: SSSE3 byte shuffles of 16-byte windows (control 0x80 gives 0).

template <std::size_t Lines>
__attribute__((target("ssse3"), always_inline)) inline void ShuffleLines(const LineGather::Plan<16>& plan,
                                                                         std::uint8_t* const* to,
                                                                         const std::uint8_t* const* from) {
  // Walks the plan once for all lines, so each control is loaded once and used for both lines of a
  // pair.
  const LinePointers<Lines> pointers(to, from);
  std::uint8_t* const* lines = pointers.To;
  const std::uint8_t* const* sources = pointers.From;
  const Window<16>* windows = plan.Windows.data();
  for (const Chunk<16>& chunk : plan.Chunks) {
    // This is an aligned load: Fill, like Control below, must lie on a 16-byte boundary, or the
    // instruction faults.
    const __m128i fill = _mm_load_si128(reinterpret_cast<const __m128i*>(chunk.Fill));
    __m128i bytes[Lines];
    for (std::size_t line = 0; line < Lines; ++line) bytes[line] = fill;
    const Window<16>* window = windows + chunk.FirstWindow;
    for (std::uint32_t w = 0; w < chunk.Windows; ++w, ++window) {
      const __m128i control = _mm_load_si128(reinterpret_cast<const __m128i*>(window->Control));
      const std::size_t offset = window->Offset;
      for (std::size_t line = 0; line < Lines; ++line) {
        const __m128i source = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sources[line] + offset));
        // OR is enough to merge the windows, since a lane is given by one window at most and is 0
        // in the others and in the fill.
        bytes[line] = _mm_or_si128(bytes[line], _mm_shuffle_epi8(source, control));
      }
    }
    for (std::size_t line = 0; line < Lines; ++line) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(lines[line] + chunk.Start), bytes[line]);
    }
  }
}

// Here the plan gathers the mask, not the pixels. The lines in from are read at the same place as
// they are written, and each byte is chosen between them and back by the gathered mask.
template <std::size_t Lines>
__attribute__((target("ssse3"), always_inline)) inline void ShuffleSelect(const LineGather::Plan<16>& plan,
                                                                          const std::uint8_t* maskSource,
                                                                          const std::uint8_t* back,
                                                                          std::uint8_t* const* to,
                                                                          const std::uint8_t* const* from) {
  const LinePointers<Lines> pointers(to, from);
  std::uint8_t* const* lines = pointers.To;
  const std::uint8_t* const* sources = pointers.From;
  const Window<16>* windows = plan.Windows.data();
  for (const Chunk<16>& chunk : plan.Chunks) {
    const std::size_t start = chunk.Start;
    // For a lane without a source the fill byte is itself the mask: 0xFF keeps the line's byte and
    // 0 takes the background.
    __m128i keep = _mm_load_si128(reinterpret_cast<const __m128i*>(chunk.Fill));
    const Window<16>* window = windows + chunk.FirstWindow;
    for (std::uint32_t w = 0; w < chunk.Windows; ++w, ++window) {
      const __m128i source = _mm_loadu_si128(reinterpret_cast<const __m128i*>(maskSource + window->Offset));
      const __m128i control = _mm_load_si128(reinterpret_cast<const __m128i*>(window->Control));
      keep = _mm_or_si128(keep, _mm_shuffle_epi8(source, control));
    }
    // andnot inverts its first operand, so this is back where keep is 0. The mask is the same for
    // all lines, so this half of the blend is worked out once per chunk.
    const __m128i background =
        _mm_andnot_si128(keep, _mm_loadu_si128(reinterpret_cast<const __m128i*>(back + start)));
    for (std::size_t line = 0; line < Lines; ++line) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sources[line] + start));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(lines[line] + start),
                       _mm_or_si128(_mm_and_si128(keep, bytes), background));
    }
  }
}

// Turns the line count into a template constant, so that the inner loops have a fixed length.
// lines must be 1 or 2, as any count but 2 handles the first line only. The processor must have
// SSSE3, which the constructor checks before it picks this kernel.
__attribute__((target("ssse3"))) void Shuffle(const LineGather::Plan<16>& plan, std::size_t lines,
                                              std::uint8_t* const* to, const std::uint8_t* const* from) {
  if (lines == 2) {
    ShuffleLines<2>(plan, to, from);
  } else {
    ShuffleLines<1>(plan, to, from);
  }
}

// The same choice of line count for the masked form: lines must be 1 or 2 here too.
__attribute__((target("ssse3"))) void ShuffleMask(const LineGather::Plan<16>& plan, const std::uint8_t* maskSource,
                                                  const std::uint8_t* back, std::size_t lines,
                                                  std::uint8_t* const* to, const std::uint8_t* const* from) {
  if (lines == 2) {
    ShuffleSelect<2>(plan, maskSource, back, to, from);
  } else {
    ShuffleSelect<1>(plan, maskSource, back, to, from);
  }
}

// 64 bytes: AVX-512 VBMI two-table byte permutes of 128-byte windows,
// each masked to the lanes it gives.

#define GLIMMER_PERMUTE_TARGET __attribute__((target("avx512f,avx512bw,avx512vbmi")))

// Looks up 64 bytes in a table of 128, made of two loads. The low seven bits of a control are the
// index, and the highest of them picks the second load: control 70 takes byte 6 of high. Lanes
// outside LaneMask become 0, so that the callers can OR windows together.
GLIMMER_PERMUTE_TARGET inline __m512i PermuteWindow(const Window<64>& window, const std::uint8_t* source) {
  const __m512i low = _mm512_loadu_si512(source + window.Offset);
  const __m512i high = _mm512_loadu_si512(source + window.Offset + 64);
  // Aligned as well, here to 64 bytes.
  const __m512i control = _mm512_load_si512(window.Control);
  return _mm512_maskz_permutex2var_epi8(window.LaneMask, low, control, high);
}

template <std::size_t Lines>
GLIMMER_PERMUTE_TARGET inline __attribute__((always_inline)) void PermuteLines(const LineGather::Plan<64>& plan,
                                                                               std::uint8_t* const* to,
                                                                               const std::uint8_t* const* from) {
  // Follows the same steps as ShuffleLines with chunks of 64 bytes. A window spans 128 bytes, so
  // sources that are spread up to twice as wide as the chunk still need only one.
  const LinePointers<Lines> pointers(to, from);
  std::uint8_t* const* lines = pointers.To;
  const std::uint8_t* const* sources = pointers.From;
  const Window<64>* windows = plan.Windows.data();
  for (const Chunk<64>& chunk : plan.Chunks) {
    const __m512i fill = _mm512_load_si512(chunk.Fill);
    __m512i bytes[Lines];
    for (std::size_t line = 0; line < Lines; ++line) bytes[line] = fill;
    const Window<64>* window = windows + chunk.FirstWindow;
    for (std::uint32_t w = 0; w < chunk.Windows; ++w, ++window) {
      for (std::size_t line = 0; line < Lines; ++line) {
        // The lanes of the windows do not overlap, and their fill is 0, so the order in which they
        // are merged makes no difference.
        bytes[line] = _mm512_or_si512(bytes[line], PermuteWindow(*window, sources[line]));
      }
    }
    for (std::size_t line = 0; line < Lines; ++line) _mm512_storeu_si512(lines[line] + chunk.Start, bytes[line]);
  }
}

template <std::size_t Lines>
GLIMMER_PERMUTE_TARGET inline __attribute__((always_inline)) void PermuteSelect(const LineGather::Plan<64>& plan,
                                                                                const std::uint8_t* maskSource,
                                                                                const std::uint8_t* back,
                                                                                std::uint8_t* const* to,
                                                                                const std::uint8_t* const* from) {
  const LinePointers<Lines> pointers(to, from);
  std::uint8_t* const* lines = pointers.To;
  const std::uint8_t* const* sources = pointers.From;
  const Window<64>* windows = plan.Windows.data();
  for (const Chunk<64>& chunk : plan.Chunks) {
    const std::size_t start = chunk.Start;
    // The mask starts from the fill, which decides the lanes that have no source; the windows then
    // add the gathered mask bytes.
    __m512i keep = _mm512_load_si512(chunk.Fill);
    const Window<64>* window = windows + chunk.FirstWindow;
    for (std::uint32_t w = 0; w < chunk.Windows; ++w, ++window) {
      keep = _mm512_or_si512(keep, PermuteWindow(*window, maskSource));
    }
    // Unlike maskSource, back is read at the chunk's own position, so it must be as long as the
    // line.
    const __m512i background = _mm512_loadu_si512(back + start);
    for (std::size_t line = 0; line < Lines; ++line) {
      const __m512i bytes = _mm512_loadu_si512(sources[line] + start);
      // Bit by bit: keep ? bytes : background.
      _mm512_storeu_si512(lines[line] + start, _mm512_ternarylogic_epi32(keep, bytes, background, 0xCA));
    }
  }
}

// Picks the version for one or two lines. The processor must have all three AVX-512 extensions of
// the target, which Runs tests.
GLIMMER_PERMUTE_TARGET void Permute(const LineGather::Plan<64>& plan, std::size_t lines, std::uint8_t* const* to,
                                    const std::uint8_t* const* from) {
  if (lines == 2) {
    PermuteLines<2>(plan, to, from);
  } else {
    PermuteLines<1>(plan, to, from);
  }
}

GLIMMER_PERMUTE_TARGET void PermuteMask(const LineGather::Plan<64>& plan, const std::uint8_t* maskSource,
                                        const std::uint8_t* back, std::size_t lines, std::uint8_t* const* to,
                                        const std::uint8_t* const* from) {
  if (lines == 2) {
    PermuteSelect<2>(plan, maskSource, back, to, from);
  } else {
    PermuteSelect<1>(plan, maskSource, back, to, from);
  }
}

#endif

}  // namespace

// Tells whether this build and this processor can run a kernel. The processor is asked on the
// first call only, as the answers are kept in statics.
bool LineGather::Runs(Kernel kernel) {
#if GLIMMER_VECTOR_GATHER
  static const bool shuffles = __builtin_cpu_supports("ssse3");
  // All three are required because the 64-byte functions are compiled for all three together; the
  // byte permute itself comes from VBMI.
  static const bool permutes = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                               __builtin_cpu_supports("avx512vbmi");
  switch (kernel) {
    case Kernel::Bytes:
      return true;
    case Kernel::Shuffle16:
      return shuffles;
    case Kernel::Permute64:
      return permutes;
  }
  return false;
#else
  return kernel == Kernel::Bytes;
#endif
}

// Tries the widest kernel first. Bytes needs no processor support, so there is always an answer.
LineGather::Kernel LineGather::Best() {
  if (Runs(Kernel::Permute64)) return Kernel::Permute64;
  if (Runs(Kernel::Shuffle16)) return Kernel::Shuffle16;
  return Kernel::Bytes;
}

// The kernel asked for is a wish: it gives way to one that the processor runs and that the line's
// sizes allow. Sources that are not negative must lie below readable, since the vector kernels may
// load any byte up to there and nothing checks the entries.
LineGather::LineGather(std::vector<std::int32_t> sources, std::vector<std::uint8_t> fill, std::size_t readable,
                       Kernel kernel)
    : sources_(std::move(sources)), fill_(std::move(fill)) {
  // A short fill is padded with 0 and a long one cut, so that each map entry has a fill byte.
  fill_.resize(sources_.size(), 0);
  const std::size_t size = sources_.size();
  if (!Runs(kernel)) kernel = Best();
  // One chunk needs 64 bytes of line and one window 128 readable bytes. A line of 200 bytes with
  // only 100 readable therefore falls to the 16-byte kernel.
  if (kernel == Kernel::Permute64 && (size < 64 || readable < 128)) kernel = Kernel::Shuffle16;
  // This has to follow the step above, which may just have chosen Shuffle16 without asking whether
  // it runs. A line of 10 bytes ends at the byte loop whatever was asked for.
  if (kernel == Kernel::Shuffle16 && (size < 16 || readable < 16 || !Runs(kernel))) kernel = Kernel::Bytes;
  kernel_ = kernel;
  // The span is what one lookup can reach: 128 bytes for the two-table permute, 16 for the shuffle
  // below.
  if (kernel_ == Kernel::Permute64) BuildPlan(plan64_, sources_, fill_, readable, 128, 0);
  if (kernel_ == Kernel::Shuffle16) BuildPlan(plan16_, sources_, fill_, readable, 16, 0x80);
}

// Works for any length, including 0. The target must not be the line being read: with the map 2,
// 1, 0, byte 0 would be replaced before byte 2 reads it.
void LineGather::ApplyBytes(std::uint8_t* to, const std::uint8_t* from) const {
  const std::int32_t* sources = sources_.data();
  const std::uint8_t* fill = fill_.data();
  for (std::size_t j = 0; j < sources_.size(); ++j) to[j] = sources[j] < 0 ? fill[j] : from[sources[j]];
}

void LineGather::Apply(std::uint8_t* to, const std::uint8_t* from) const {
#if GLIMMER_VECTOR_GATHER
  // The kernels take arrays of lines, so the address of each pointer serves as an array of one.
  if (kernel_ == Kernel::Permute64) return Permute(plan64_, 1, &to, &from);
  if (kernel_ == Kernel::Shuffle16) return Shuffle(plan16_, 1, &to, &from);
#endif
  ApplyBytes(to, from);
}

// Gathers two lines by the same map. The vector kernels do both in one walk through the plan,
// sharing the controls; the byte loop does them one after the other.
void LineGather::ApplyTwice(std::uint8_t* to, const std::uint8_t* from, std::uint8_t* secondTo,
                            const std::uint8_t* secondFrom) const {
  std::uint8_t* const lines[] = {to, secondTo};
  const std::uint8_t* const sources[] = {from, secondFrom};
#if GLIMMER_VECTOR_GATHER
  if (kernel_ == Kernel::Permute64) return Permute(plan64_, 2, lines, sources);
  if (kernel_ == Kernel::Shuffle16) return Shuffle(plan16_, 2, lines, sources);
#endif
  ApplyBytes(lines[0], sources[0]);
  ApplyBytes(lines[1], sources[1]);
}

void LineGather::Select(const std::uint8_t* maskSource, const std::uint8_t* back, std::size_t lines,
                        std::uint8_t* const* to, const std::uint8_t* const* from) const {
#if GLIMMER_VECTOR_GATHER
  if (kernel_ == Kernel::Permute64) return PermuteMask(plan64_, maskSource, back, lines, to, from);
  if (kernel_ == Kernel::Shuffle16) return ShuffleMask(plan16_, maskSource, back, lines, to, from);
#endif
  // The byte path gathers the mask into a buffer of its own, once for all lines, and leaves the
  // choice to BlendLine. That works bit by bit, as the vector kernels do, so a mask byte of 0xF0
  // keeps the high half of a byte and takes the low half from back.
  std::vector<std::uint8_t> keep(sources_.size());
  ApplyBytes(keep.data(), maskSource);
  for (std::size_t line = 0; line < lines; ++line) BlendLine(to[line], from[line], back, keep.data(), keep.size());
}
