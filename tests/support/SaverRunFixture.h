// A saver run inside the test: the show fixture with the program's saver
// window as the main window of an application, started but not yet
// looping, and ended with the application.
#pragma once

#include "platform/owl/TApplication.h"
#include "saver/SaverState.h"
#include "saver/SlideShowWindow.h"
#include "startup/MainWindows.h"
#include "tests/support/ShowFixture.h"

#include <memory>

namespace testsupport {

class SaverRunFixture : public ShowFixture {
 protected:
  void SetUp() override {
    ShowFixture::SetUp();
    SetMainWindowMakers({[] { return new SlideShowWindow(nullptr, "Glimmer"); }, nullptr});
  }
  void TearDown() override {
    EndSaver();
    SetMainWindowMakers({});
    ShowFixture::TearDown();
  }

  // Makes and shows the saver window of a run on the entry already parsed;
  // its handle, or null when it could not be made.
  HWND StartSaver() {
    CmdShow = SW_HIDE;
    App = std::make_unique<TApplication>("Glimmer");
    App->MainWindow = new SlideShowWindow(nullptr, "Glimmer");
    EXPECT_TRUE(App->MainWindow->Create());
    ShowWindow(App->MainWindow->HWindow, CmdShow);
    return App->MainWindow->HWindow;
  }
  // Ends the run as the application's end does.
  void EndSaver() {
    if (App) App->Done();
    App.reset();
  }

  std::unique_ptr<TApplication> App;
  // The saver window shows the program's session, not the fixture's own.
  ShowSession& Show = ProgramShowSession();
};

}  // namespace testsupport
