// FFmpeg made unavailable for a scope: the next use opens a libavutil and
// a libavcodec that are not there, as on a system without FFmpeg. After
// the scope the next use opens FFmpeg afresh.
#pragma once

#include "platform/ffmpeg/Ffmpeg.h"

namespace testsupport {

constexpr const char* ABSENT_AVCODEC = "libavcodec.so.0-not-installed";
constexpr const char* ABSENT_AVUTIL = "libavutil.so.0-not-installed";

class WithoutFfmpeg {
 public:
  WithoutFfmpeg() { ReopenFfmpegForTests(ABSENT_AVCODEC, nullptr, ABSENT_AVUTIL); }
  ~WithoutFfmpeg() { ReopenFfmpegForTests(nullptr); }
  WithoutFfmpeg(const WithoutFfmpeg&) = delete;
  WithoutFfmpeg& operator=(const WithoutFfmpeg&) = delete;
};

}  // namespace testsupport
