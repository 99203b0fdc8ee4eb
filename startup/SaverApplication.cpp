#include "startup/SaverApplication.h"

#include "saverfile/StartupValues.h"
#include "saver/IdleStep.h"
#include "saver/SaverState.h"
#include "startup/MainWindows.h"

SaverApplication::SaverApplication(const char* name) : TApplication(name) {}

void SaverApplication::InitMainWindow() {
  TheSaverState.IdleStepInterval = 0;
  const MainWindowMakers& makers = GetMainWindowMakers();
  const std::int16_t mode = TheStartupValues.RunMode;
  if (mode == RUN_SAVER || mode == RUN_TEST_ENTRY || mode == RUN_TEST_LIST) {
    MainWindow = makers.MakeSaverWindow ? makers.MakeSaverWindow() : nullptr;
    // The pass after a test shows the configuration dialog again.
    if (mode == RUN_TEST_ENTRY || mode == RUN_TEST_LIST) TheStartupValues.RunMode = RUN_CONFIGURE;
  } else {
    MainWindow = makers.MakeSetupDialog ? makers.MakeSetupDialog(TheStartupValues.IsMadeSaver) : nullptr;
  }
}

void SaverApplication::MessageLoop() {
  MSG msg;
  for (;;) {
    if (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) break;
      if (!ProcessAppMsg(msg)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
      }
    } else {
      IdleTick();
    }
  }
  Status = static_cast<int>(msg.wParam);
}

void SaverApplication::Done() { TApplication::Done(); }

void SaverApplication::IdleTick() {
  if (TheSaverState.IdleStepInterval == 0 || MainWindow == nullptr) return;
  ++IdleCounter;
  if (IdleCounter > TheSaverState.IdleStepInterval) {
    IdleCounter = 0;
    if (auto* target = dynamic_cast<IdleStepTarget*>(MainWindow)) target->StepShow();
  }
}
