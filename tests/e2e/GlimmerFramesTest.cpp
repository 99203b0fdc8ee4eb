// The built glimmer-frames: a bitmap in, one BMP file per effect frame
// out, each the frame buffer exactly as the show computes it.
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <sys/wait.h>

namespace {

using testsupport::ReadBytes;
using testsupport::TempDir;

int RunFrames(const std::string& arguments) {
  const int status = std::system(("'" + std::string(GLIMMER_FRAMES) + "' " + arguments + " >/dev/null 2>&1").c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(GlimmerFramesTest, WritesEachFrameOfTheChosenEffectsAsABitmapFile) {
  TempDir dir;
  const auto image = testsupport::MakeBmp8(24, 16);  // grey ramp, pixel (x, y) = x + y
  testsupport::WriteBytes(dir.File("in.bmp"), image);
  const std::string out = dir.File("frames");
  ASSERT_EQ(RunFrames("'" + dir.File("in.bmp") + "' '" + out +
                      "' --effects Wipe,twirl --background 255,255,255 --seed 3"),
            0);

  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(out)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  std::vector<std::string> expected;
  for (const char* effect : {"Twirl", "Wipe"}) {
    for (int frame = 2; frame <= 9; ++frame) {
      expected.push_back(std::string(effect) + "-" + std::to_string(frame) + ".bmp");
    }
  }
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(names, expected);

  // The file header, then the image's own headers and colour table.
  const auto wipe = ReadBytes(out + "/Wipe-2.bmp");
  ASSERT_EQ(wipe.size(), image.size());
  const std::size_t bits = 14 + 40 + 1024;
  EXPECT_TRUE(std::equal(image.begin(), image.begin() + bits, wipe.begin()));
  // Frame 2 of Wipe on a width of 24: columns 1 and 2 are background, the
  // nearest grey to white; column 3 keeps its own pixel.
  EXPECT_EQ(wipe[bits + 0], 255);
  EXPECT_EQ(wipe[bits + 1], 255);
  EXPECT_EQ(wipe[bits + 2], 2);
  EXPECT_EQ(wipe[bits + 24 + 2], 3);  // the next line
}

TEST(GlimmerFramesTest, APhotoIsTakenAsTheShowTakesItA24BitPictureOnTheBackground) {
  TempDir dir;
  // 64 x 32, the left half transparent, green at the top right.
  testsupport::WriteBytes(dir.File("in.png"), ReadBytes(std::string(TEST_PHOTOS) + "/alpha.png"));
  const std::string out = dir.File("frames");
  ASSERT_EQ(RunFrames("'" + dir.File("in.png") + "' '" + out + "' --effects Wipe --background 10,20,200"), 0);
  const auto wipe = ReadBytes(out + "/Wipe-2.bmp");
  ASSERT_EQ(wipe.size(), 14u + 40 + 64 * 3 * 32);
  EXPECT_EQ(wipe[14 + 14], 24);  // bits per pixel
  EXPECT_EQ(wipe[14 + 4], 64);   // width
  EXPECT_EQ(wipe[14 + 8], 32);   // height
  // The top row is the last: blue, green, red of a transparent pixel, then
  // of a green one.
  const std::size_t top = 14 + 40 + 31 * 64 * 3;
  EXPECT_EQ(std::vector<int>(wipe.begin() + top + 20 * 3, wipe.begin() + top + 21 * 3), (std::vector<int>{200, 20, 10}));
  EXPECT_EQ(std::vector<int>(wipe.begin() + top + 50 * 3, wipe.begin() + top + 51 * 3), (std::vector<int>{0, 255, 0}));
}

TEST(GlimmerFramesTest, BadArgumentsAndUnreadableImagesFail) {
  TempDir dir;
  testsupport::WriteBytes(dir.File("in.bmp"), testsupport::MakeBmp8(8, 8));
  testsupport::WriteText(dir.File("text.bmp"), "not a bitmap");
  const std::string in = "'" + dir.File("in.bmp") + "' '" + dir.File("out") + "'";
  struct Case {
    std::string Arguments;
    int Status;
  };
  const Case cases[] = {
      {"'" + dir.File("in.bmp") + "'", 2},
      {in + " --effects Spin", 2},
      {in + " --background 1,2", 2},
      {in + " --background 1,2,256", 2},
      {in + " --seed -1", 2},
      {in + " --frames 3", 2},
      {"'" + dir.File("gone.bmp") + "' '" + dir.File("out") + "'", 1},
      {"'" + dir.File("text.bmp") + "' '" + dir.File("out") + "'", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(RunFrames(c.Arguments), c.Status) << c.Arguments;
  EXPECT_FALSE(std::filesystem::exists(dir.File("out")));
}

}  // namespace
