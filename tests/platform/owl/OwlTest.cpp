/*
 * Runs an application object and its main window on the platform's message queue and checks which
 * calls the framework makes and in what order. A probe window logs its steps in one shared list,
 * which the fixture empties before each test. Start makes the window and sets it up, MessageLoop
 * runs until the window has closed, and Done deletes the object. Other tests create the window
 * object directly to check how messages are answered and how deletion ends it.
 */
#include "platform/owl/TApplication.h"
#include "platform/owl/TWindow.h"

#include "platform/user/MessageQueue.h"
#include "tests/support/PlatformFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> events;

class ProbeWindow : public TWindow {
 public:
  // Responses are registered by message number and by command id. What has no entry here ends up
  // in DefWndProc.
  explicit ProbeWindow(bool mayClose = true) : TWindow(nullptr, "Probe"), mayClose_(mayClose) {
    Attr.Style = WS_POPUP;
    OnMessage(WM_USER, &ProbeWindow::WMUser);
    OnCommand(42, &ProbeWindow::CmFortyTwo);
  }
  ~ProbeWindow() override { events.push_back("destructor"); }

  const char* GetClassName() override { return "ProbeClass"; }
  void GetWindowClass(WNDCLASS& wc) override {
    TWindow::GetWindowClass(wc);
    wc.style = CS_SAVEBITS;
  }
  // The fixture sets CmdShow to SW_HIDE, so the change to SW_SHOW must come before the framework
  // shows the window.
  void SetupWindow() override {
    TWindow::SetupWindow();
    events.push_back("setup");
    CmdShow = SW_SHOW;
  }
  bool CanClose() override {
    events.push_back("canclose");
    return mayClose_;
  }
  // Numbers are logged relative to WM_USER, so WM_USER + 3 gives "default 3". The base call has to
  // follow, as it does the real default processing.
  void DefWndProc(TMessage& msg) override {
    if (msg.Message >= WM_USER) events.push_back("default " + std::to_string(msg.Message - WM_USER));
    if (msg.Message == WM_COMMAND) events.push_back("default command " + std::to_string(msg.WParam));
    TWindow::DefWndProc(msg);
  }

 private:
  void WMUser(TMessage& msg) {
    events.push_back("user");
    msg.Result = 7;
  }
  void CmFortyTwo(TMessage&) { events.push_back("command 42"); }
  bool mayClose_;
};

class ProbeApplication : public TApplication {
 public:
  explicit ProbeApplication(bool mayClose) : TApplication("Probe"), mayClose_(mayClose) {}
  void InitMainWindow() override { MainWindow = new ProbeWindow(mayClose_); }

 private:
  bool mayClose_;
};

class OwlTest : public testsupport::PlatformFixture {
 protected:
  void SetUp() override {
    PlatformFixture::SetUp();
    events.clear();
    CmdShow = SW_HIDE;
  }
};

TEST_F(OwlTest, TheApplicationMakesSetsUpAndShowsItsMainWindowAndEndsWithIt) {
  ProbeApplication app(true);
  ASSERT_TRUE(app.Start());
  HWND window = app.MainWindow->HWindow;
  EXPECT_EQ(events, std::vector<std::string>{"setup"});
  // SetupWindow chose the show command the window is shown with.
  EXPECT_TRUE(IsWindowVisible(window));
  WNDCLASS wc;
  ASSERT_TRUE(GetClassInfo(nullptr, "ProbeClass", &wc));
  EXPECT_EQ(wc.style, CS_SAVEBITS);

  PostMessage(window, WM_CLOSE, 0, 0);
  app.MessageLoop();  // ends with the main window's WM_QUIT
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(app.Status, 0);
  app.Done();
  // "destructor" comes last: closing destroys the window, but the object lives until Done deletes
  // it.
  EXPECT_EQ(events, (std::vector<std::string>{"setup", "canclose", "destructor"}));
  EXPECT_EQ(app.MainWindow, nullptr);

  // Done left no quit request behind for the next application.
  MSG msg;
  // A WM_QUIT left in the queue would end the next application's loop at once.
  EXPECT_FALSE(PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE | PM_NOYIELD));
}

TEST_F(OwlTest, CanCloseFalseKeepsTheWindow) {
  ProbeApplication app(false);
  ASSERT_TRUE(app.Start());
  HWND window = app.MainWindow->HWindow;
  SendMessage(window, WM_CLOSE, 0, 0);
  // The system menu's Close leads to the same question as WM_CLOSE, hence two "canclose" entries.
  SendMessage(window, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_TRUE(IsWindow(window));
  EXPECT_EQ(std::count(events.begin(), events.end(), "canclose"), 2);
  app.Done();  // deleting the object destroys its window
  EXPECT_FALSE(IsWindow(window));
}

TEST_F(OwlTest, ResponsesAnswerTheirMessagesAndTheRestGetsDefaultProcessing) {
  ProbeWindow window;
  ASSERT_TRUE(window.Create());
  EXPECT_EQ(TWindow::FromHandle(window.HWindow), &window);
  EXPECT_EQ(SendMessage(window.HWindow, WM_USER, 0, 0), 7);
  SendMessage(window.HWindow, WM_USER + 3, 0, 0);
  SendMessage(window.HWindow, WM_COMMAND, 42, 0);
  SendMessage(window.HWindow, WM_COMMAND, 43, 0);
  // Messages with a response, WM_USER and command 42, leave no "default" entry, so default
  // processing is skipped for them.
  EXPECT_EQ(events, (std::vector<std::string>{"setup", "user", "default 3", "command 42",
                                              "default command 43"}));
}

TEST_F(OwlTest, DeletingAWindowObjectDestroysItsWindowWithoutCallingIntoTheGoneObject) {
  auto* window = new ProbeWindow;
  ASSERT_TRUE(window->Create());
  HWND handle = window->HWindow;
  delete window;
  EXPECT_FALSE(IsWindow(handle));
  // The handle must no longer lead to the deleted object, or a late message would call into freed
  // memory.
  EXPECT_EQ(TWindow::FromHandle(handle), nullptr);
}

}  // namespace
