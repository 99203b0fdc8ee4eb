// The application object of every pass. Its main window is the saver
// window for a saver or test run and the configuration dialog otherwise;
// its message loop polls (PeekMessage waits in the backend while nothing
// is due).
#pragma once

#include "platform/owl/TApplication.h"

class SaverApplication : public TApplication {
 public:
  explicit SaverApplication(const char* name);

  void InitMainWindow() override;
  void MessageLoop() override;
  void Done() override;
};
