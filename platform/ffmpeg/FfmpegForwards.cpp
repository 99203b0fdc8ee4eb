// Each FFmpeg function the program calls, under its own name and with the
// signature of FFmpeg's header (the compiler holds the two together),
// calling the function resolved from the library. The library is built
// with hidden visibility: the program exports none of these names, so the
// libraries opened later never bind to them instead of their own.
#include "internal/FfmpegTable.h"

#include <cerrno>
#include <type_traits>

namespace {

// What a function returns when FFmpeg is not there: an error for the
// functions that return one, no object for those that make one, nothing
// done for the others.
template <typename Result>
Result Unavailable() {
  if constexpr (std::is_void_v<Result>) {
    return;
  } else if constexpr (std::is_same_v<Result, int>) {
    return AVERROR(ENOSYS);
  } else {
    return Result{};
  }
}

}  // namespace

extern "C" {

#define FFMPEG_FUNCTION(library, result, name, parameters, arguments)  \
  result name parameters {                                             \
    const auto function = ffmpeg_internal::ResolvedFfmpeg(ffmpeg_internal::library##Use).name; \
    if (function == nullptr) return Unavailable<result>();             \
    return function arguments;                                         \
  }
FFMPEG_FUNCTIONS
#undef FFMPEG_FUNCTION

}  // extern "C"
