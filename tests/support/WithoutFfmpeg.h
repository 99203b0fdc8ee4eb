// FFmpeg made unavailable for a scope: the next use opens a libavcodec
// that is not there, as on a system without FFmpeg. After the scope the
// next use opens FFmpeg afresh.
#pragma once

#include "platform/ffmpeg/Ffmpeg.h"

namespace testsupport {

constexpr const char* ABSENT_AVCODEC = "libavcodec.so.0-not-installed";

class WithoutFfmpeg {
 public:
  WithoutFfmpeg() { ReopenFfmpegForTests(ABSENT_AVCODEC); }
  ~WithoutFfmpeg() { ReopenFfmpegForTests(nullptr); }
  WithoutFfmpeg(const WithoutFfmpeg&) = delete;
  WithoutFfmpeg& operator=(const WithoutFfmpeg&) = delete;
};

}  // namespace testsupport
