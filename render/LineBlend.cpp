#include "render/LineBlend.h"

namespace {

// A plain loop on locals (a byte stored through to may alias anything),
// which the compiler turns into vector code.
inline void BlendLoop(std::uint8_t* to, const std::uint8_t* from, const std::uint8_t* back, const std::uint8_t* keep,
                      std::size_t bytes) {
  for (std::size_t j = 0; j < bytes; ++j) {
    to[j] = static_cast<std::uint8_t>((from[j] & keep[j]) | (back[j] & ~keep[j]));
  }
}

#if defined(__x86_64__) && defined(__GNUC__)
__attribute__((target("avx2"))) void BlendWide(std::uint8_t* to, const std::uint8_t* from, const std::uint8_t* back,
                                               const std::uint8_t* keep, std::size_t bytes) {
  BlendLoop(to, from, back, keep, bytes);
}
#endif

}  // namespace

void BlendLine(std::uint8_t* to, const std::uint8_t* from, const std::uint8_t* back, const std::uint8_t* keep,
               std::size_t bytes) {
#if defined(__x86_64__) && defined(__GNUC__)
  static const bool wide = __builtin_cpu_supports("avx2");
  if (wide) {
    BlendWide(to, from, back, keep, bytes);
    return;
  }
#endif
  BlendLoop(to, from, back, keep, bytes);
}
