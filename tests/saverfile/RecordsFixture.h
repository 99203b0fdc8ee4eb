// Fresh program-wide records for each test, and run-time errors that
// throw instead of ending the test program.
#pragma once

#include "platform/kernel/RunTimeError.h"
#include "saverfile/ProgramRecords.h"
#include "startup/ProgramReset.h"

#include <gtest/gtest.h>

#include <string>

namespace testsupport {

struct RunTimeErrorThrown {
  int ErrorNumber = 0;
  std::string Text;
};

class RecordsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProgramRecords();
    SetRunTimeErrorHandler([](int errorNumber, const std::string& text) {
      throw RunTimeErrorThrown{errorNumber, text};
    });
  }
  void TearDown() override { SetRunTimeErrorHandler(nullptr); }

  // Puts texts at positions 1, 2, ... and sets Count.
  static void SetEntries(std::initializer_list<std::string> entries) {
    TheImageList.Count = 0;
    for (const std::string& entry : entries) {
      ++TheImageList.Count;
      TheImageList.Entries[static_cast<std::size_t>(TheImageList.Count)] = entry;
    }
  }
};

}  // namespace testsupport
