// The next entry's photo decoded ahead, with a stand-in decode that the
// test holds until it lets it go: requests that come faster than photos
// decode (a host's window resized again and again) run one decode at a
// time, and only the latest request's photo is kept.
#include "show/PhotoPrefetch.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

namespace {

int ThreadsOfProcess() {
  const auto tasks = std::filesystem::directory_iterator("/proc/self/task");
  return static_cast<int>(std::distance(std::filesystem::begin(tasks), std::filesystem::end(tasks)));
}

// Decodes nothing until released; the block it makes holds the screen
// width it was asked for.
class HeldDecode {
 public:
  PhotoError operator()(const std::uint8_t*, std::size_t, const PhotoTarget& target,
                        std::vector<std::uint8_t>* block) {
    std::unique_lock<std::mutex> hold(lock_);
    Widths.push_back(target.ScreenWidth);
    MostAtOnce = std::max(MostAtOnce, ++running_);
    changed_.wait(hold, [&] { return released_; });
    --running_;
    block->assign(1, static_cast<std::uint8_t>(target.ScreenWidth));
    return PhotoError::None;
  }
  void Release() {
    const std::lock_guard<std::mutex> hold(lock_);
    released_ = true;
    changed_.notify_all();
  }

  std::vector<int> Widths;
  int MostAtOnce = 0;

 private:
  std::mutex lock_;
  std::condition_variable changed_;
  int running_ = 0;
  bool released_ = false;
};

class PhotoPrefetchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Only the first bytes count: a PNG's signature.
    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    png.resize(64, 0);
    testsupport::WriteBytes(dir_.File("next.png"), png);
    source_ = {dir_.File("next.png"), 0, 64};
    SetPrefetchDecoder([this](const std::uint8_t* data, std::size_t size, const PhotoTarget& target,
                              std::vector<std::uint8_t>* block) { return held_(data, size, target, block); });
  }
  void TearDown() override {
    held_.Release();
    ForgetPrefetchedPhoto();
    StopPhotoPrefetch();
    SetPrefetchDecoder(nullptr);
  }
  static PhotoTarget Screen(int width) {
    PhotoTarget target;
    target.ScreenWidth = width;
    return target;
  }

  testsupport::TempDir dir_;
  ImageSource source_;
  HeldDecode held_;
};

TEST_F(PhotoPrefetchTest, RequestsInARowRunOneDecodeAtATimeAndTheLastOneIsTaken) {
  // A sanitizer may start a helper thread of its own with the first
  // thread made: that one is counted from the start.
  std::thread([] {}).join();
  const int threads = ThreadsOfProcess();
  for (int width = 100; width < 150; ++width) PrefetchPhoto(source_, Screen(width));
  EXPECT_LE(ThreadsOfProcess(), threads + 1);
  held_.Release();
  std::vector<std::uint8_t> block;
  PhotoError error = PhotoError::Damaged;
  ASSERT_TRUE(TakePrefetchedPhoto(source_, Screen(149), &block, &error));
  EXPECT_EQ(error, PhotoError::None);
  EXPECT_EQ(block, std::vector<std::uint8_t>{149});
  EXPECT_FALSE(TakePrefetchedPhoto(source_, Screen(100), &block, &error));
  StopPhotoPrefetch();
  EXPECT_EQ(held_.MostAtOnce, 1);
  // The first request may already have been decoding; any between it and
  // the last one never were.
  ASSERT_FALSE(held_.Widths.empty());
  EXPECT_LE(held_.Widths.size(), 2u);
  EXPECT_EQ(held_.Widths.back(), 149);
  EXPECT_EQ(ThreadsOfProcess(), threads) << "a thread is left running";
}

}  // namespace
