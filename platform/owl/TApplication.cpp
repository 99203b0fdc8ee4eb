#include "platform/owl/TApplication.h"

#include "platform/kernel/ProgramEnd.h"

int CmdShow = SW_SHOWNORMAL;
TApplication* Application = nullptr;

TApplication::TApplication(const char* name) : Name(name ? name : "") {
  Application = this;
  // However the program ends, the main window object goes before the
  // windows that are left: its destructor takes down what it holds.
  static const bool endStepAdded = [] {
    AtProgramEnd(EndStage::Windows, [] {
      if (Application != nullptr) Application->Done();
    });
    return true;
  }();
  (void)endStepAdded;
}

TApplication::~TApplication() {
  if (MainWindow) Done();
  if (Application == this) Application = nullptr;
}

bool TApplication::Start() {
  if (!started_) {
    started_ = true;
    InitInstance();
  }
  return MainWindow != nullptr && MainWindow->HWindow != nullptr;
}

void TApplication::Run() {
  if (Start()) MessageLoop();
}

void TApplication::InitMainWindow() { MainWindow = new TWindow(nullptr, Name.c_str()); }

void TApplication::InitInstance() {
  InitMainWindow();
  if (MainWindow == nullptr) return;
  if (!MainWindow->Create()) {
    Status = -1;
    return;
  }
  if (MainWindow->HWindow) ShowWindow(MainWindow->HWindow, CmdShow);
}

void TApplication::MessageLoop() {
  MSG msg;
  while (GetMessage(&msg, nullptr, 0, 0)) {
    if (!ProcessAppMsg(msg)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }
  Status = static_cast<int>(msg.wParam);
}

bool TApplication::ProcessAppMsg(MSG&) { return false; }

bool TApplication::CanClose() { return MainWindow == nullptr || MainWindow->CanClose(); }

void TApplication::Done() {
  // Forget the main window first: destroying it now must not ask for
  // another WM_QUIT.
  TWindow* window = MainWindow;
  MainWindow = nullptr;
  delete window;
}
