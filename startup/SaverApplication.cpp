/*
 * Makes the main window the run mode asks for, then pumps messages until WM_QUIT. A test run sets
 * the mode back to RUN_CONFIGURE here, and RunPasses reads that mode after the pass to decide on
 * another.
 */
#include "startup/SaverApplication.h"

#include "saverfile/StartupValues.h"
#include "session/Session.h"
#include "startup/MainWindows.h"

SaverApplication::SaverApplication(const char* name) : TApplication(name) {}

void SaverApplication::InitMainWindow() {
  const MainWindowMakers& makers = GetMainWindowMakers();
  const std::int16_t mode = TheSession.RunMode;
  if (mode == RUN_SAVER || mode == RUN_TEST_ENTRY || mode == RUN_TEST_LIST) {
    // The maker runs before the mode changes below, so it still sees the test mode.
    MainWindow = makers.MakeSaverWindow ? makers.MakeSaverWindow() : nullptr;
    // The pass after a test shows the configuration dialog again.
    if (mode == RUN_TEST_ENTRY || mode == RUN_TEST_LIST) TheSession.RunMode = RUN_CONFIGURE;
  } else {
    MainWindow = makers.MakeSetupDialog ? makers.MakeSetupDialog(TheStartupValues.IsMadeSaver) : nullptr;
  }
}

void SaverApplication::MessageLoop() {
  MSG msg;
  for (;;) {
    if (!PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) continue;
    if (msg.message == WM_QUIT) break;
    if (!ProcessAppMsg(msg)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }
  // WM_QUIT carries the exit code in wParam.
  Status = static_cast<int>(msg.wParam);
}

void SaverApplication::Done() { TApplication::Done(); }
