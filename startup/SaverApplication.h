// The application object of every pass. Its main window is the saver
// window for a saver or test run and the configuration dialog otherwise;
// its message loop polls, calling IdleTick whenever no message waits.
#pragma once

#include "platform/owl/TApplication.h"

#include <cstdint>

class SaverApplication : public TApplication {
 public:
  explicit SaverApplication(const char* name);

  void InitMainWindow() override;
  void MessageLoop() override;
  void Done() override;
  virtual void IdleTick();

  std::int16_t IdleCounter = 0;
};
