// FFmpeg opened on first use: every function resolved from the libraries
// of the headers, or, with a library missing or lacking a function, none,
// the reason written once, and each function failing without a call.
#include "platform/ffmpeg/Ffmpeg.h"
#include "tests/support/WithoutFfmpeg.h"

#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <dlfcn.h>

#include <string>

namespace {

constexpr const char* REASON = "glimmer: FFmpeg is not available: ";

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(FfmpegTest, OpensOnFirstUseOrFailsEveryFunctionWithTheReasonWrittenOnce) {
  const struct {
    const char* What;
    const char* AvcodecFile;  // null: the soname of the headers
    bool Available;
    const char* InReason;
  } cases[] = {
      {"the libraries of the headers", nullptr, true, ""},
      {"a library that is not installed", testsupport::ABSENT_AVCODEC, false, testsupport::ABSENT_AVCODEC},
      {"a library without FFmpeg's functions", "libc.so.6", false, "undefined symbol: av"},
  };
  for (const auto& c : cases) {
    ReopenFfmpegForTests(c.AvcodecFile);
    testing::internal::CaptureStderr();
    const bool first = FfmpegAvailable();
    const bool second = FfmpegAvailable();
    AVFrame* frame = av_frame_alloc();
    const AVCodec* png = avcodec_find_decoder(AV_CODEC_ID_PNG);
    AVFormatContext* format = nullptr;
    const int openResult = avformat_open_input(&format, "no-such-movie.avi", nullptr, nullptr);
    SwsContext* scaler = sws_getContext(4, 4, AV_PIX_FMT_RGB24, 2, 2, AV_PIX_FMT_BGRA, SWS_AREA, nullptr, nullptr,
                                        nullptr);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(first, c.Available) << c.What;
    EXPECT_EQ(second, c.Available) << c.What;
    EXPECT_EQ(frame != nullptr, c.Available) << c.What;
    EXPECT_EQ(png != nullptr, c.Available) << c.What;
    EXPECT_EQ(scaler != nullptr, c.Available) << c.What;
    EXPECT_LT(openResult, 0) << c.What;  // no such file, or no FFmpeg
    EXPECT_EQ(format, nullptr) << c.What;
    av_frame_free(&frame);
    sws_freeContext(scaler);
    EXPECT_EQ(frame, nullptr) << c.What;
    if (c.Available) {
      EXPECT_EQ(errors, "") << c.What;
    } else {
      EXPECT_EQ(Count(errors, REASON), 1u) << c.What << ": " << errors;
      EXPECT_NE(errors.find(c.InReason), std::string::npos) << c.What << ": " << errors;
    }
  }
  ReopenFfmpegForTests(nullptr);
}

TEST(FfmpegTest, NeitherTheProgramsNamesNorFfmpegsAreGlobal) {
  // Exported forwards would stand in for FFmpeg's own functions inside
  // the libraries; libraries opened globally would leak their names.
  ASSERT_TRUE(FfmpegAvailable());
  for (const char* name : {"avcodec_open2", "av_frame_alloc", "avformat_open_input", "sws_scale", "swr_init"}) {
    EXPECT_EQ(::dlsym(RTLD_DEFAULT, name), nullptr) << name;
  }
}

}  // namespace
