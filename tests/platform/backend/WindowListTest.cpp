// The input script's `windows FILE` command: the window layer's list of a
// small dialog, written when the script reaches it.
#include "platform/backend/InputScript.h"

#include "platform/backend/HeadlessBackend.h"
#include "platform/backend/sdl/SdlBackend.h"

#include "platform/user/Controls.h"
#include "platform/user/Dialog.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/WindowList.h"
#include "tests/platform/user/DialogFixture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// Splits a window list into lines and each line into its tab-separated fields. Empty fields are
// kept, so a column's index stays the same from row to row: "a", two tabs and "b" give three
// fields. A line end after the last line adds no further row.
std::vector<std::vector<std::string>> Rows(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1) {
      fields.push_back(line.substr(start, tab - start));
    }
    // The last field has no tab after it, so the loop leaves it for this line; a line without tabs
    // becomes one field.
    fields.push_back(line.substr(start));
    rows.push_back(fields);
  }
  return rows;
}

// The list identifies windows by this number in decimal, both for a window itself and for its
// parent or owner.
std::string Number(HWND window) { return std::to_string(HandleNumber(window)); }

class WindowListTest : public testsupport::DialogFixture {};

// Gives each control a state the list has to show: a password, a ticked box, a list selection and
// a disabled button. The script then writes the list to a file, and its rows are compared with
// what the window functions report.
TEST_F(WindowListTest, TheWindowsCommandWritesEveryWindowOfADialog) {
  // The tab in the checkbox's text would add a column to its row if written as it is; the list is
  // expected to show a space.
  DialogTemplate small = Template("Small", WS_POPUP | WS_CAPTION | DS_MODALFRAME | WS_VISIBLE,
                                  {{100, "EDIT", WS_TABSTOP | WS_BORDER | ES_PASSWORD, "", 4, 4, 80, 12},
                                   {101, "BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP, "&Check\tme", 4, 20, 80, 12},
                                   {102, "LISTBOX", WS_BORDER | LBS_NOTIFY, "", 4, 34, 80, 30},
                                   {IDOK, "BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_DISABLED, "OK", 100, 4, 40, 14}});
  // The line break would likewise split the dialog's row in two, and is expected as a space.
  small.Caption = "Line\none";
  small.X = 10;
  small.Y = 20;
  RegisterDialogTemplate(small);
  HWND dialog = CreateDialog(nullptr, "Small", nullptr, nullptr);
  ASSERT_NE(dialog, nullptr);
  // Six letters, so six asterisks are expected in the list.
  SetDlgItemText(dialog, 100, "secret");
  CheckDlgButton(dialog, 101, BST_CHECKED);
  for (const char* line : {"first", "second", "third"}) {
    SendDlgItemMessage(dialog, 102, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line));
  }
  // The index counts from 0, so this selects "second", which the list puts in brackets.
  SendDlgItemMessage(dialog, 102, LB_SETCURSEL, 1, 0);

  testsupport::TempDir dir;
  const std::string file = dir.File("windows.txt");
  std::vector<ScriptStep> steps;
  std::string error;
  ASSERT_TRUE(ParseInputScript("at 10 windows " + file, "s.txt", &steps, &error)) << error;
  InputScript script("s.txt", std::move(steps));
  std::vector<InputEvent> out;
  script.Run(9, ScreenFramebuffer(), out);
  EXPECT_FALSE(std::filesystem::exists(file)) << "written before its time";
  script.Run(10, ScreenFramebuffer(), out);
  const auto rows = Rows(testsupport::ReadText(file));
  // One row for the dialog and one for each of its four controls. The check has to stop the test
  // on failure, since the rows are indexed below.
  ASSERT_EQ(rows.size(), 5u);
  for (const auto& row : rows) EXPECT_EQ(row.size(), 15u);

  // The window rectangle is in screen coordinates, so its size is a difference. A client rectangle
  // starts at 0,0, so its right and bottom are already the width and height.
  RECT outer, client;
  GetWindowRect(dialog, &outer);
  GetClientRect(dialog, &client);
  // The columns, from 0: number, parent or owner, class, control id, left, top, width, height,
  // client width, client height, visible, enabled, focused, checked, text. A 0 in the second
  // column means there is no parent or owner.
  EXPECT_EQ(rows[0], (std::vector<std::string>{Number(dialog), "0", DIALOG_CLASS_NAME, "0",
                                               std::to_string(outer.left), std::to_string(outer.top),
                                               std::to_string(outer.right - outer.left),
                                               std::to_string(outer.bottom - outer.top), std::to_string(client.right),
                                               std::to_string(client.bottom), "1", "1", "0", "0", "Line one"}));
  // The children follow from the top of the z-order: the last made first.
  EXPECT_EQ(rows[1][0], Number(GetDlgItem(dialog, IDOK)));
  EXPECT_EQ(rows[1][1], Number(dialog));
  EXPECT_EQ((std::vector<std::string>{rows[1][2], rows[1][3], rows[1][11], rows[1][12], rows[1][14]}),
            (std::vector<std::string>{"BUTTON", "1", "0", "0", "OK"}));
  EXPECT_EQ((std::vector<std::string>{rows[2][2], rows[2][3], rows[2][14]}),
            (std::vector<std::string>{"LISTBOX", "102", "first | [second] | third"}));
  EXPECT_EQ((std::vector<std::string>{rows[3][2], rows[3][3], rows[3][13], rows[3][14]}),
            (std::vector<std::string>{"BUTTON", "101", "1", "&Check me"}));
  // The edit has the focus, and its password shows as asterisks.
  EXPECT_EQ((std::vector<std::string>{rows[4][2], rows[4][3], rows[4][12], rows[4][13], rows[4][14]}),
            (std::vector<std::string>{"EDIT", "100", "1", "0", "******"}));
  // A child's position is listed in screen coordinates too, not relative to its dialog.
  RECT edit;
  GetWindowRect(GetDlgItem(dialog, 100), &edit);
  EXPECT_EQ((std::vector<std::string>{rows[4][4], rows[4][5], rows[4][6], rows[4][7]}),
            (std::vector<std::string>{std::to_string(edit.left), std::to_string(edit.top),
                                      std::to_string(edit.right - edit.left), std::to_string(edit.bottom - edit.top)}));
  // Nothing has changed the windows since the script ran, so a list made now must match the file
  // exactly.
  EXPECT_EQ(testsupport::ReadText(file), DescribeWindows());
}

TEST_F(WindowListTest, TopLevelWindowsComeFromTheTopOfTheZOrderAndHiddenOnesShowAsSo) {
  RegisterDialogTemplate(Template("Plain", WS_POPUP, {}));
  HWND below = CreateDialog(nullptr, "Plain", nullptr, nullptr);
  // Created with the first window as its owner, which the list shows in the same column as a
  // child's parent.
  HWND above = CreateDialog(nullptr, "Plain", below, nullptr);
  ShowWindow(below, SW_SHOW);
  ShowWindow(above, SW_SHOW);
  // Hiding the owner leaves the window it owns visible, so the two rows must differ in the visible
  // column.
  ShowWindow(below, SW_HIDE);
  const auto rows = Rows(DescribeWindows());
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ((std::vector<std::string>{rows[0][0], rows[0][1], rows[0][10]}),
            (std::vector<std::string>{Number(above), Number(below), "1"}));
  EXPECT_EQ((std::vector<std::string>{rows[1][0], rows[1][1], rows[1][10]}),
            (std::vector<std::string>{Number(below), "0", "0"}));
}

TEST_F(WindowListTest, AListThatCannotBeWrittenIsReportedAndTheScriptGoesOn) {
  testsupport::TempDir dir;
  // The directory does not exist, so the file cannot be created.
  const std::string file = dir.File("missing/w.txt");
  std::vector<ScriptStep> steps;
  std::string error;
  ASSERT_TRUE(ParseInputScript("at 1 windows " + file + "\nat 2 key a", "s.txt", &steps, &error));
  InputScript script("s.txt", std::move(steps));
  std::vector<InputEvent> out;
  // Capturing starts just before the run and ends right after it, so the report holds only what
  // the script printed.
  testing::internal::CaptureStderr();
  // Time 5 covers both steps, so the key has to follow the failed list within the same call.
  script.Run(5, ScreenFramebuffer(), out);
  const std::string report = testing::internal::GetCapturedStderr();
  EXPECT_NE(report.find("s.txt:1: cannot write the window list \"" + file + "\""), std::string::npos)
      << report;
  // The key's press and release.
  EXPECT_EQ(out.size(), 2u);
}

TEST_F(WindowListTest, BothBackendsWriteTheListWhenTheScriptSaysSo) {
  testsupport::TempDir dir;
  const std::string headlessFile = dir.File("headless.txt");
  const std::string sdlFile = dir.File("sdl.txt");
  // Fixed text replaces the real window list, so this test depends only on each backend running
  // its script's command. The writer is shared by the process, which is why the last line puts
  // DescribeWindows back.
  SetWindowListWriter([] { return std::string("the list\n"); });
  // Builds a separate script for each backend, since each one takes over the script it is given.
  const auto script = [](const std::string& file) {
    std::vector<ScriptStep> steps;
    std::string error;
    EXPECT_TRUE(ParseInputScript("at 10 windows " + file, "s.txt", &steps, &error)) << error;
    return InputScript("s.txt", std::move(steps));
  };
  std::vector<InputEvent> events;
  auto headless = MakeHeadlessBackend(script(headlessFile));
  headless->Wait(std::nullopt);  // to the script's time
  headless->PumpInput(events);
  EXPECT_EQ(testsupport::ReadText(headlessFile), "the list\n");

  testsupport::ScopedEnv driver("SDL_VIDEODRIVER", "dummy");
  SdlBackendOptions options;
  options.Size = ScreenSize{320, 200};
  options.Script = script(sdlFile);
  std::string error;
  auto sdl = MakeSdlBackend(std::move(options), &error);
  ASSERT_NE(sdl, nullptr) << error;
  // The same order as for the headless backend: Wait lets the script's time arrive, and PumpInput
  // then runs the step that writes the file.
  sdl->Wait(std::nullopt);
  sdl->PumpInput(events);
  EXPECT_EQ(testsupport::ReadText(sdlFile), "the list\n");
  SetWindowListWriter(DescribeWindows);
}

}  // namespace
