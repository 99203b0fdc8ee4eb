// The resolved FFmpeg functions, shared by FfmpegLibraries.cpp (which
// fills them) and FfmpegForwards.cpp (which calls them).
#pragma once

#include "internal/FfmpegFunctions.h"
#include "internal/FfmpegHeaders.h"

namespace ffmpeg_internal {

// One pointer per function: all of them resolved, or all null.
struct FfmpegTable {
#define FFMPEG_FUNCTION(library, result, name, parameters, arguments) decltype(&::name) name = nullptr;
  FFMPEG_FUNCTIONS
#undef FFMPEG_FUNCTION
};

// Opens FFmpeg on the first call; the same table afterwards.
const FfmpegTable& ResolvedFfmpeg();

}  // namespace ffmpeg_internal
