/*
 * Drives the headless backend the way a program's main loop does, but on a virtual clock: Wait
 * moves time to whatever is due next, and PumpInput then carries out the script's steps for that
 * time. The tests follow the clock through a script, check that an idle wait takes real time, and
 * read a snapshot back from its PNG file.
 */
#include "platform/backend/HeadlessBackend.h"

#include "platform/kernel/Clock.h"
#include "tests/platform/backend/DescribeInput.h"
#include "tests/support/TestSupport.h"

#include "tests/support/Png.h"

#include <gtest/gtest.h>
#include <png.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using testsupport::Describe;

// EXPECT is used because ASSERT cannot return from a function with a result; a script that fails
// to parse still fails the test.
std::unique_ptr<Backend> HeadlessWithScript(const std::string& text) {
  std::vector<ScriptStep> steps;
  std::string error;
  EXPECT_TRUE(ParseInputScript(text, "s.txt", &steps, &error)) << error;
  return MakeHeadlessBackend(InputScript("s.txt", std::move(steps)));
}

using testsupport::ReadPng;

// The clock is shared by the whole process, so each test gets a new one at time 0 and teardown
// takes it away again.
class HeadlessBackendTest : public ::testing::Test {
 protected:
  void SetUp() override { SetClock(MakeVirtualClock()); }
  void TearDown() override { SetClock(nullptr); }
};

TEST_F(HeadlessBackendTest, TheVirtualClockStopsAtEachScriptTime) {
  auto backend = HeadlessWithScript(
      "at 100 key a\nat 250 click 1 2 right\nat 250 screensave\nat 400 stop\nat 500 key b");
  std::vector<std::string> seen;

  backend->Wait(30);  // a timer due before the script's first event
  EXPECT_EQ(PlatformClock().Now(), 30u);
  // The limit of 10 passes ends the test even if the stop is never reached; three passes are
  // expected, at 100, 250 and 400.
  for (int i = 0; i < 10 && !backend->StopRequested(); ++i) {
    EXPECT_EQ(backend->NextInputTime(), std::optional<std::uint64_t>(i == 0   ? 100
                                                                     : i == 1 ? 250
                                                                              : 400));
    backend->Wait(std::nullopt);
    std::vector<InputEvent> events;
    backend->PumpInput(events);
    for (const InputEvent& e : events)
      seen.push_back(std::to_string(PlatformClock().Now()) + " " + Describe(e));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"100 down 41 'a'", "100 up 41", "250 move 1,2",
                                            "250 press right 1,2", "250 release right 1,2",
                                            "250 command F140"}));
  EXPECT_TRUE(backend->StopRequested());
  EXPECT_EQ(PlatformClock().Now(), 400u);
  // The key at 500 comes after the stop, so it no longer counts as upcoming input.
  EXPECT_EQ(backend->NextInputTime(), std::nullopt);
}

TEST_F(HeadlessBackendTest, WaitingWithNothingDueSleepsInsteadOfSpinning) {
  auto backend = MakeHeadlessBackend();
  const auto start = std::chrono::steady_clock::now();
  backend->Wait(std::nullopt);
  // Measured on the real clock, as the virtual one does not move here.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(15));
  EXPECT_EQ(PlatformClock().Now(), 0u) << "nothing was due, so virtual time stands still";
}

TEST_F(HeadlessBackendTest, SnapshotWritesTheWholeScreenWhenDue) {
  testsupport::TempDir dir;
  const std::string good = dir.File("screen.png");
  const std::string bad = dir.File("missing/screen.png");
  // The snapshot that must fail comes first, so the good one and the key show that the script went
  // on.
  auto backend =
      HeadlessWithScript("at 10 snapshot " + bad + "\nat 10 snapshot " + good + "\nat 10 key a");
  Framebuffer& screen = backend->Screen();
  screen.Resize(7, 3);
  for (int y = 0; y < screen.Height(); ++y) {
    // Gives neighbouring pixels different values within 24 bits: the largest, at x 6 and y 2, is
    // 0x70E150 + 0x1E0000 = 0x8EE150.
    for (int x = 0; x < screen.Width(); ++x) screen.Row(y)[x] = 0x102030u * (x + 1) + 0x0F0000u * y;
  }
  screen.Row(2)[6] = 0xFFFFFF;

  std::vector<InputEvent> events;
  // Time is still 0 here, ten milliseconds before the snapshots.
  backend->PumpInput(events);
  EXPECT_FALSE(std::filesystem::exists(good)) << "not due yet";
  backend->Wait(std::nullopt);
  backend->PumpInput(events);
  EXPECT_EQ(events.size(), 2u) << "a snapshot that cannot be written does not stop the script";

  int width = 0;
  int height = 0;
  const std::vector<std::uint32_t> pixels = ReadPng(good, &width, &height);
  EXPECT_EQ(width, 7);
  EXPECT_EQ(height, 3);
  EXPECT_EQ(pixels, screen.Pixels());
  EXPECT_FALSE(std::filesystem::exists(bad));
}

}  // namespace
