// The framework's application object: it makes the main window
// (InitMainWindow), shows it with the show command, runs the message loop
// until WM_QUIT, and cleans up in Done.
#pragma once

#include "platform/owl/TWindow.h"
#include "platform/user/MessageQueue.h"

#include <string>

// The show command the main window is shown with. The program may replace
// what it was started with, and windows may change it while they are set up.
extern int CmdShow;

class TApplication {
 public:
  explicit TApplication(const char* name);
  virtual ~TApplication();
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;

  // InitInstance: InitMainWindow, then create and show the main window.
  // Call once after construction. False when there is no main window.
  bool Start();
  // Start when not started yet, then MessageLoop.
  void Run();

  virtual void InitMainWindow();
  virtual void InitInstance();
  virtual void MessageLoop();
  // Pre-processing of a message before TranslateMessage/DispatchMessage
  // (modeless dialogs, accelerators). True when it used the message.
  virtual bool ProcessAppMsg(MSG& msg);
  virtual bool CanClose();
  // Deletes the main window object (destroying its window if still there).
  // The end of the program (ProgramEnd.h) calls it for the application
  // being run.
  virtual void Done();

  std::string Name;
  TWindow* MainWindow = nullptr;
  int Status = 0;

 private:
  bool started_ = false;
};

// The application being run, or null.
extern TApplication* Application;
