// FFmpeg opened on first use: every function resolved from the libraries
// of the headers, or, with a library missing or lacking a function, none
// of its use (decoding pictures, or movies alone: the parts before it
// stay), the reason written once, and each function failing without a
// call.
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
constexpr const char* MOVIES_REASON = "glimmer: FFmpeg is not available for movies: ";

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(FfmpegTest, OpensOnFirstUseOrFailsEveryFunctionWithTheReasonWrittenOnce) {
  const struct {
    const char* What;
    const char* AvcodecFile;   // null: the soname of the headers
    const char* AvformatFile;  // null: the soname of the headers
    bool Pictures;
    bool Movies;
    const char* Reason;  // the start of the one line written
    const char* InReason;
  } cases[] = {
      {"the libraries of the headers", nullptr, nullptr, true, true, "", ""},
      {"a library that is not installed", testsupport::ABSENT_AVCODEC, nullptr, false, false, REASON,
       testsupport::ABSENT_AVCODEC},
      {"a library without FFmpeg's functions", "libc.so.6", nullptr, false, false, REASON, "undefined symbol: av"},
      {"a library only movies need, not installed", nullptr, "libavformat.so.0-not-installed", true, false,
       MOVIES_REASON, "libavformat.so.0-not-installed"},
      {"a library only movies need, without FFmpeg's functions", nullptr, "libc.so.6", true, false, MOVIES_REASON,
       "undefined symbol: av"},
  };
  for (const auto& c : cases) {
    ReopenFfmpegForTests(c.AvcodecFile, c.AvformatFile);
    testing::internal::CaptureStderr();
    const bool scaling = FfmpegAvailable(FfmpegUse::Scaling);
    const bool pictures = FfmpegAvailable(FfmpegUse::Pictures);
    const bool movies = FfmpegAvailable(FfmpegUse::Movies);
    const bool picturesAgain = FfmpegAvailable(FfmpegUse::Pictures);
    const bool moviesAgain = FfmpegAvailable(FfmpegUse::Movies);
    AVFrame* frame = av_frame_alloc();
    const AVCodec* png = avcodec_find_decoder(AV_CODEC_ID_PNG);
    AVFormatContext* format = nullptr;
    const int openResult = avformat_open_input(&format, "no-such-movie.avi", nullptr, nullptr);
    const AVInputFormat* avi = av_find_input_format("avi");
    SwsContext* scaler = sws_getContext(4, 4, AV_PIX_FMT_RGB24, 2, 2, AV_PIX_FMT_BGRA, SWS_AREA, nullptr, nullptr,
                                        nullptr);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(pictures, c.Pictures) << c.What;
    EXPECT_EQ(picturesAgain, c.Pictures) << c.What;
    EXPECT_EQ(movies, c.Movies) << c.What;
    EXPECT_EQ(moviesAgain, c.Movies) << c.What;
    // libavutil and libswscale are those of the headers in every row.
    EXPECT_TRUE(scaling) << c.What;
    EXPECT_NE(frame, nullptr) << c.What;
    EXPECT_NE(scaler, nullptr) << c.What;
    EXPECT_EQ(png != nullptr, c.Pictures) << c.What;
    EXPECT_EQ(avi != nullptr, c.Movies) << c.What;
    EXPECT_LT(openResult, 0) << c.What;  // no such file, or no FFmpeg
    EXPECT_EQ(format, nullptr) << c.What;
    av_frame_free(&frame);
    sws_freeContext(scaler);
    EXPECT_EQ(frame, nullptr) << c.What;
    if (c.Movies) {
      EXPECT_EQ(errors, "") << c.What;
    } else {
      EXPECT_EQ(Count(errors, "glimmer: FFmpeg is not available"), 1u) << c.What << ": " << errors;
      EXPECT_EQ(errors.rfind(c.Reason, 0), 0u) << c.What << ": " << errors;
      EXPECT_NE(errors.find(c.InReason), std::string::npos) << c.What << ": " << errors;
    }
  }
  ReopenFfmpegForTests(nullptr);
}

TEST(FfmpegTest, NeitherTheProgramsNamesNorFfmpegsAreGlobal) {
  // Exported forwards would stand in for FFmpeg's own functions inside
  // the libraries; libraries opened globally would leak their names.
  ASSERT_TRUE(FfmpegAvailable(FfmpegUse::Movies));
  for (const char* name : {"avcodec_open2", "av_frame_alloc", "avformat_open_input", "sws_scale", "swr_init"}) {
    EXPECT_EQ(::dlsym(RTLD_DEFAULT, name), nullptr) << name;
  }
}

}  // namespace
