// What a photo opens of FFmpeg: its scaling part, opened ahead on a
// thread or by the decode itself; libavcodec only for what libjpeg does
// not read (a PNG, say), since it and its dependencies take tens of
// milliseconds to open; and never libavformat, which only a movie needs.
// A program of its own: nothing has opened FFmpeg before this test.
#include "photo/PhotoDecoder.h"
#include "platform/ffmpeg/Ffmpeg.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/version.h>
#include <libavformat/version.h>
#include <libswscale/version.h>
}

#include <dlfcn.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

#define SONAME_TEXT(x) SONAME_TEXT_OF(x)
#define SONAME_TEXT_OF(x) #x
constexpr const char* AVCODEC = "libavcodec.so." SONAME_TEXT(LIBAVCODEC_VERSION_MAJOR);
constexpr const char* AVFORMAT = "libavformat.so." SONAME_TEXT(LIBAVFORMAT_VERSION_MAJOR);
constexpr const char* SWSCALE = "libswscale.so." SONAME_TEXT(LIBSWSCALE_VERSION_MAJOR);

// Whether the process has the library loaded (asking opens nothing).
bool Loaded(const char* soname) {
  void* handle = ::dlopen(soname, RTLD_NOW | RTLD_NOLOAD);
  if (handle != nullptr) ::dlclose(handle);
  return handle != nullptr;
}

TEST(PhotoLibrariesTest, AJpegOpensOnlyTheScalingLibrariesOtherPhotosLibavcodecAndNoneLibavformat) {
  ASSERT_FALSE(Loaded(SWSCALE));
  ASSERT_FALSE(Loaded(AVCODEC));
  ASSERT_FALSE(Loaded(AVFORMAT));
  OpenFfmpegAhead(FfmpegUse::Scaling);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!Loaded(SWSCALE) && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(Loaded(SWSCALE)) << "opened ahead, before any use";

  std::vector<std::uint8_t> block;
  const std::vector<std::uint8_t> jpeg = testsupport::ReadBytes(std::string(TEST_PHOTOS) + "/quad.jpg");
  EXPECT_EQ(DecodePhoto(jpeg.data(), jpeg.size(), PhotoTarget{}, &block), PhotoError::None);
  EXPECT_FALSE(block.empty());
  EXPECT_FALSE(Loaded(AVCODEC)) << "opened for a JPEG";

  const std::vector<std::uint8_t> png = testsupport::ReadBytes(std::string(TEST_PHOTOS) + "/quad.png");
  EXPECT_EQ(DecodePhoto(png.data(), png.size(), PhotoTarget{}, &block), PhotoError::None);
  EXPECT_TRUE(Loaded(AVCODEC)) << "not opened for a PNG";
  EXPECT_FALSE(Loaded(AVFORMAT)) << "opened for a photo";

  EXPECT_TRUE(FfmpegAvailable(FfmpegUse::Movies));
  EXPECT_TRUE(Loaded(AVFORMAT)) << "not opened for movies";
}

}  // namespace
