// A fresh platform for each test: the virtual clock at 0, the fake
// backend, the 55 ms timer quantum, and no windows or messages.
#pragma once

#include "platform/kernel/Clock.h"
#include "platform/user/Platform.h"
#include "platform/user/Timers.h"
#include "tests/support/FakeBackend.h"

#include <gtest/gtest.h>

namespace testsupport {

class PlatformFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetUser();
    SetClock(MakeVirtualClock());
    auto backend = std::make_unique<FakeBackend>();
    Fake = backend.get();
    SetBackend(std::move(backend));
    SetTimerQuantum(55);
  }
  void TearDown() override { ResetUser(); }

  FakeBackend* Fake = nullptr;
};

}  // namespace testsupport
