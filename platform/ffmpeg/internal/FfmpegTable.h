// The resolved FFmpeg functions, shared by FfmpegLibraries.cpp (which
// fills them) and FfmpegForwards.cpp (which calls them).
#pragma once

#include "platform/ffmpeg/Ffmpeg.h"

#include "internal/FfmpegFunctions.h"
#include "internal/FfmpegHeaders.h"

namespace ffmpeg_internal {

// What each library is opened for: avcodecUse and so on.
#define FFMPEG_LIBRARY(library, soname, use) constexpr FfmpegUse library##Use = FfmpegUse::use;
FFMPEG_LIBRARIES
#undef FFMPEG_LIBRARY

// One pointer per function. A use's table has those of its libraries
// resolved, all of them or none, and the others null.
struct FfmpegTable {
#define FFMPEG_FUNCTION(library, result, name, parameters, arguments) decltype(&::name) name = nullptr;
  FFMPEG_FUNCTIONS
#undef FFMPEG_FUNCTION
};

// Opens FFmpeg for the use on the first call; the same table afterwards.
const FfmpegTable& ResolvedFfmpeg(FfmpegUse use);

}  // namespace ffmpeg_internal
