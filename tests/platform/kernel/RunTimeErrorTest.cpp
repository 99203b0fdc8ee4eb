/*
 * Checks the message a run-time error carries, its delivery to an installed handler, and the exit
 * that ends the process when none is set. The handler outlives a single call, so the fixture
 * clears it after each test.
 */
#include "platform/kernel/RunTimeError.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Report {
  int Number;
  std::string Text;
};

class RunTimeErrorTest : public testing::Test {
 protected:
  ~RunTimeErrorTest() override { SetRunTimeErrorHandler(nullptr); }
};

TEST_F(RunTimeErrorTest, TextNamesTheNumber) {
  EXPECT_EQ(RunTimeErrorText(100, "reading the program's file"), "Runtime error 100: reading the program's file");
  EXPECT_EQ(RunTimeErrorText(5, ""), "Runtime error 5");
}

TEST_F(RunTimeErrorTest, HandlerSeesTheReport) {
  // The throw carries both arguments out through RunTimeError, so the FAIL below is reached only
  // if the call comes back.
  SetRunTimeErrorHandler([](int number, const std::string& text) { throw Report{number, text}; });
  try {
    RunTimeError(ERROR_DISK_WRITE, "writing the saver");
    FAIL() << "RunTimeError returned";
  } catch (const Report& report) {
    EXPECT_EQ(report.Number, ERROR_DISK_WRITE);
    EXPECT_EQ(report.Text, RunTimeErrorText(ERROR_DISK_WRITE, "writing the saver"));
  }
}

TEST_F(RunTimeErrorTest, EndsTheProgramWithTheNumber) {
  // This style runs the test binary anew for the dying child instead of going on from a bare fork.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(RunTimeError(ERROR_DISK_READ, "reading the program's file"), testing::ExitedWithCode(100),
              "Runtime error 100");
  // An error number that is no exit status still ends the run as a failure.
  EXPECT_EXIT(RunTimeError(0, "x"), testing::ExitedWithCode(1), "Runtime error 0");
}

}  // namespace
