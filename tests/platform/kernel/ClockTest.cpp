/*
 * Checks the virtual clock, which stands still until it is waited on, the real clock, which
 * sleeps, and the helpers built on both. Times are 64-bit counts of milliseconds. Each test makes
 * its own clock except the one for GetTickCount, which swaps the process-wide clock and must put
 * the real one back. The last tests choose a clock from the environment and turn a deadline into a
 * timeout for poll.
 */
#include "platform/kernel/Clock.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <optional>
#include <string>

namespace {

TEST(VirtualClockTest, MovesOnlyForwardAndOnlyWhenWaitedOn) {
  const auto clock = MakeVirtualClock();
  EXPECT_TRUE(clock->IsVirtual());
  EXPECT_EQ(clock->Now(), 0u);
  clock->WaitUntil(100);
  EXPECT_EQ(clock->Now(), 100u);
  clock->WaitUntil(50);
  EXPECT_EQ(clock->Now(), 100u) << "a past deadline returns at once";
}

TEST(VirtualClockTest, LocalTimeStartsAtNoon) {
  struct Case {
    std::uint64_t Ms;
    TimeOfDay Expected;
  };
  // 3723456 ms is 1 h 2 min 3.456 s, so noon becomes 13:02:03, and the 456 ms are cut to 45
  // hundredths, not rounded to 46.
  const Case cases[] = {
      {0, {12, 0, 0, 0}},
      {3723456, {13, 2, 3, 45}},
      {12ull * 3600000 + 1234, {0, 0, 1, 23}},  // past midnight
  };
  for (const Case& c : cases) {
    const auto clock = MakeVirtualClock();
    clock->WaitUntil(c.Ms);
    const TimeOfDay t = clock->LocalTime();
    EXPECT_EQ(t.Hour, c.Expected.Hour) << c.Ms;
    EXPECT_EQ(t.Minute, c.Expected.Minute) << c.Ms;
    EXPECT_EQ(t.Second, c.Expected.Second) << c.Ms;
    EXPECT_EQ(t.Hundredths, c.Expected.Hundredths) << c.Ms;
  }
}

TEST(RealClockTest, WaitUntilSleepsUntilTheDeadline) {
  const auto clock = MakeRealClock();
  EXPECT_FALSE(clock->IsVirtual());
  const std::uint64_t deadline = clock->Now() + 20;
  clock->WaitUntil(deadline);
  EXPECT_GE(clock->Now(), deadline);
  const TimeOfDay t = clock->LocalTime();
  // Second may be 60 because local time allows for a leap second.
  EXPECT_TRUE(t.Hour >= 0 && t.Hour < 24 && t.Minute < 60 && t.Second <= 60 && t.Hundredths < 100);
}

TEST(PlatformClockTest, GetTickCountReadsThePlatformClockAndWraps) {
  SetClock(MakeVirtualClock());
  EXPECT_TRUE(PlatformClock().IsVirtual());
  PlatformClock().WaitUntil(1234);
  EXPECT_EQ(GetTickCount(), 1234u);
  // The tick count keeps only the low 32 bits, so 2^32 + 5 ms reads as 5.
  PlatformClock().WaitUntil((1ull << 32) + 5);
  EXPECT_EQ(GetTickCount(), 5u);
  // The clock is shared by the whole process; left virtual, it would reach later tests.
  SetClock(nullptr);
  EXPECT_FALSE(PlatformClock().IsVirtual()) << "without a clock set, the real one is used";
}

TEST(ClockFromEnvironmentTest, NamesTheClockOrTheBadValue) {
  struct Case {
    std::optional<std::string> Value;
    std::optional<bool> IsVirtual;  // nullopt: rejected
  };
  const Case cases[] = {{std::nullopt, false}, {"", false}, {"real", false}, {"virtual", true}, {"fast", std::nullopt}};
  for (const Case& c : cases) {
    testsupport::ScopedEnv env("GLIMMER_CLOCK", c.Value);
    std::string error;
    const auto clock = MakeClockFromEnvironment(&error);
    const std::string label = c.Value.value_or("(unset)");
    if (c.IsVirtual) {
      ASSERT_NE(clock, nullptr) << label;
      EXPECT_EQ(clock->IsVirtual(), *c.IsVirtual) << label;
    } else {
      EXPECT_EQ(clock, nullptr) << label;
      EXPECT_NE(error.find("fast"), std::string::npos) << error;
    }
  }
}

TEST(PollTimeoutTest, BlocksUntilTheDeadlineOnTheRealClockOnly) {
  const auto real = MakeRealClock();
  EXPECT_EQ(PollTimeoutUntil(*real, std::nullopt), -1);
  // The argument is read before the call, so the deadline is never ahead of the time the function
  // sees.
  EXPECT_EQ(PollTimeoutUntil(*real, real->Now()), std::nullopt) << "the deadline has come";
  const std::optional<int> ahead = PollTimeoutUntil(*real, real->Now() + 60000);
  ASSERT_TRUE(ahead.has_value());
  // The ten seconds of slack keep a slow machine from failing the test.
  EXPECT_GT(*ahead, 50000);
  EXPECT_LE(*ahead, 60000);
  EXPECT_EQ(PollTimeoutUntil(*real, std::uint64_t{1} << 62), INT_MAX) << "a far deadline fits poll's int";
  // The virtual clock jumps to its deadline rather than waiting for it.
  const auto virtualClock = MakeVirtualClock();
  EXPECT_EQ(PollTimeoutUntil(*virtualClock, 5000), -1);
}

}  // namespace
