#include "render/LineGather.h"

#include "render/LineBlend.h"

#include <algorithm>
#include <cstring>
#include <utility>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define GLIMMER_BYTE_SHUFFLES 1
#endif

namespace {

constexpr std::size_t CHUNK = 16;
constexpr std::uint8_t NONE = 0x80;  // a shuffle control that gives 0

#if GLIMMER_BYTE_SHUFFLES
bool HasByteShuffles() {
  static const bool has = __builtin_cpu_supports("ssse3");
  return has;
}
#endif

}  // namespace

LineGather::LineGather(std::vector<std::int32_t> sources, std::vector<std::uint8_t> fill, std::size_t readable)
    : sources_(std::move(sources)), fill_(std::move(fill)) {
  fill_.resize(sources_.size(), 0);
  const std::size_t size = sources_.size();
#if GLIMMER_BYTE_SHUFFLES
  if (!HasByteShuffles() || size < CHUNK || readable < CHUNK) return;
  chunks_.reserve((size + CHUNK - 1) / CHUNK);
  // Chunks every 16 bytes; the last one ends with the line, overlapping
  // the one before it, so no store goes past the line.
  for (std::size_t start = 0; start < size; start += CHUNK) {
    Chunk chunk{};
    chunk.Start = static_cast<std::uint32_t>(std::min(start, size - CHUNK));
    chunk.FirstWindow = static_cast<std::uint32_t>(windows_.size());
    const std::int32_t* source = sources_.data() + chunk.Start;
    std::int32_t lowest = -1;
    for (std::size_t lane = 0; lane < CHUNK; ++lane) {
      chunk.Fill[lane] = source[lane] < 0 ? fill_[chunk.Start + lane] : 0;
      if (source[lane] >= 0 && (lowest < 0 || source[lane] < lowest)) lowest = source[lane];
    }
    // The windows lie every 16 bytes from the lowest source (the last ones
    // moved back to stay within the readable bytes); only those that hold
    // a source of the chunk are kept, usually one or two.
    std::int32_t opened[CHUNK];  // the window number of each window of this chunk
    std::size_t count = 0;
    for (std::size_t lane = 0; lane < CHUNK && lowest >= 0; ++lane) {
      if (source[lane] < 0) continue;
      const std::int32_t number = (source[lane] - lowest) / static_cast<std::int32_t>(CHUNK);
      std::size_t w = 0;
      while (w < count && opened[w] != number) ++w;
      if (w == count) {
        Window window;
        std::memset(window.Control, NONE, sizeof window.Control);
        window.Offset = static_cast<std::uint32_t>(
            std::min(static_cast<std::size_t>(lowest) + CHUNK * static_cast<std::size_t>(number), readable - CHUNK));
        windows_.push_back(window);
        opened[count++] = number;
      }
      Window& window = windows_[chunk.FirstWindow + w];
      window.Control[lane] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(source[lane]) - window.Offset);
    }
    chunk.Windows = static_cast<std::uint32_t>(count);
    chunks_.push_back(chunk);
  }
#else
  (void)readable;
#endif
}

void LineGather::ApplyBytes(std::uint8_t* to, const std::uint8_t* from) const {
  const std::int32_t* sources = sources_.data();
  const std::uint8_t* fill = fill_.data();
  for (std::size_t j = 0; j < sources_.size(); ++j) to[j] = sources[j] < 0 ? fill[j] : from[sources[j]];
}

#if GLIMMER_BYTE_SHUFFLES
// One pass over the plan for lines lines: the fill, windows and controls
// are loaded once for all of them.
template <std::size_t Lines>
__attribute__((target("ssse3"), always_inline)) inline void ShuffleLines(const LineGather::Chunk* chunks,
                                                                         std::size_t count,
                                                                         const LineGather::Window* windows,
                                                                         std::uint8_t* const* to,
                                                                         const std::uint8_t* const* from) {
  // Locals: a store through a line could alias the arrays of pointers.
  std::uint8_t* lines[Lines];
  const std::uint8_t* sources[Lines];
  for (std::size_t line = 0; line < Lines; ++line) {
    lines[line] = to[line];
    sources[line] = from[line];
  }
  for (std::size_t c = 0; c < count; ++c) {
    const LineGather::Chunk& chunk = chunks[c];
    const std::size_t start = chunk.Start;
    const __m128i fill = _mm_load_si128(reinterpret_cast<const __m128i*>(chunk.Fill));
    __m128i bytes[Lines];
    for (std::size_t line = 0; line < Lines; ++line) bytes[line] = fill;
    const LineGather::Window* window = windows + chunk.FirstWindow;
    for (std::uint32_t w = 0; w < chunk.Windows; ++w, ++window) {
      const __m128i control = _mm_load_si128(reinterpret_cast<const __m128i*>(window->Control));
      const std::size_t offset = window->Offset;
      for (std::size_t line = 0; line < Lines; ++line) {
        const __m128i source = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sources[line] + offset));
        bytes[line] = _mm_or_si128(bytes[line], _mm_shuffle_epi8(source, control));
      }
    }
    for (std::size_t line = 0; line < Lines; ++line) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(lines[line] + start), bytes[line]);
    }
  }
}

template <std::size_t Lines>
__attribute__((target("ssse3"), always_inline)) inline void SelectLines(const LineGather::Chunk* chunks,
                                                                        std::size_t count,
                                                                        const LineGather::Window* windows,
                                                                        const std::uint8_t* maskSource,
                                                                        const std::uint8_t* back,
                                                                        std::uint8_t* const* to,
                                                                        const std::uint8_t* const* from) {
  // Locals: a store through a line could alias the arrays of pointers.
  std::uint8_t* lines[Lines];
  const std::uint8_t* sources[Lines];
  for (std::size_t line = 0; line < Lines; ++line) {
    lines[line] = to[line];
    sources[line] = from[line];
  }
  for (std::size_t c = 0; c < count; ++c) {
    const LineGather::Chunk& chunk = chunks[c];
    const std::size_t start = chunk.Start;
    __m128i keep = _mm_load_si128(reinterpret_cast<const __m128i*>(chunk.Fill));
    const LineGather::Window* window = windows + chunk.FirstWindow;
    for (std::uint32_t w = 0; w < chunk.Windows; ++w, ++window) {
      const __m128i source = _mm_loadu_si128(reinterpret_cast<const __m128i*>(maskSource + window->Offset));
      const __m128i control = _mm_load_si128(reinterpret_cast<const __m128i*>(window->Control));
      keep = _mm_or_si128(keep, _mm_shuffle_epi8(source, control));
    }
    const __m128i background = _mm_andnot_si128(keep, _mm_loadu_si128(reinterpret_cast<const __m128i*>(back + start)));
    for (std::size_t line = 0; line < Lines; ++line) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sources[line] + start));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(lines[line] + start),
                       _mm_or_si128(_mm_and_si128(keep, bytes), background));
    }
  }
}

__attribute__((target("ssse3"))) static void SelectOne(const LineGather::Chunk* chunks, std::size_t count,
                                                         const LineGather::Window* windows,
                                                         const std::uint8_t* maskSource, const std::uint8_t* back,
                                                         std::uint8_t* const* to, const std::uint8_t* const* from) {
  SelectLines<1>(chunks, count, windows, maskSource, back, to, from);
}

__attribute__((target("ssse3"))) static void SelectTwo(const LineGather::Chunk* chunks, std::size_t count,
                                                         const LineGather::Window* windows,
                                                         const std::uint8_t* maskSource, const std::uint8_t* back,
                                                         std::uint8_t* const* to, const std::uint8_t* const* from) {
  SelectLines<2>(chunks, count, windows, maskSource, back, to, from);
}

__attribute__((target("ssse3"))) static void ShuffleOne(const LineGather::Chunk* chunks, std::size_t count,
                                                          const LineGather::Window* windows, std::uint8_t* to,
                                                          const std::uint8_t* from) {
  ShuffleLines<1>(chunks, count, windows, &to, &from);
}

__attribute__((target("ssse3"))) static void ShuffleTwo(const LineGather::Chunk* chunks, std::size_t count,
                                                          const LineGather::Window* windows, std::uint8_t* const* to,
                                                          const std::uint8_t* const* from) {
  ShuffleLines<2>(chunks, count, windows, to, from);
}
#endif

void LineGather::Apply(std::uint8_t* to, const std::uint8_t* from) const {
#if GLIMMER_BYTE_SHUFFLES
  if (!chunks_.empty()) {
    ShuffleOne(chunks_.data(), chunks_.size(), windows_.data(), to, from);
    return;
  }
#endif
  ApplyBytes(to, from);
}

void LineGather::ApplyTwice(std::uint8_t* to, const std::uint8_t* from, std::uint8_t* secondTo,
                            const std::uint8_t* secondFrom) const {
#if GLIMMER_BYTE_SHUFFLES
  if (!chunks_.empty()) {
    std::uint8_t* const lines[] = {to, secondTo};
    const std::uint8_t* const sources[] = {from, secondFrom};
    ShuffleTwo(chunks_.data(), chunks_.size(), windows_.data(), lines, sources);
    return;
  }
#endif
  ApplyBytes(to, from);
  ApplyBytes(secondTo, secondFrom);
}

void LineGather::Select(const std::uint8_t* maskSource, const std::uint8_t* back, std::size_t lines,
                        std::uint8_t* const* to, const std::uint8_t* const* from) const {
#if GLIMMER_BYTE_SHUFFLES
  if (!chunks_.empty()) {
    (lines == 2 ? SelectTwo : SelectOne)(chunks_.data(), chunks_.size(), windows_.data(), maskSource, back, to, from);
    return;
  }
#endif
  std::vector<std::uint8_t> keep(sources_.size());
  ApplyBytes(keep.data(), maskSource);
  for (std::size_t line = 0; line < lines; ++line) BlendLine(to[line], from[line], back, keep.data(), keep.size());
}
