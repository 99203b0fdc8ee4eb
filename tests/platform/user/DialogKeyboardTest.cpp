// The dialog keyboard interface: Tab order, arrows within a group,
// mnemonics, Enter for the default button and Esc for Cancel.
#include "platform/user/MessagePump.h"
#include "platform/user/Dialog.h"

#include "platform/user/Controls.h"
#include "platform/user/MessageQueue.h"
#include "tests/platform/user/DialogFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int> commands;
BOOL RecordCommands(HWND, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_COMMAND) {
    if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL || LOWORD(wParam) >= 200) {
      commands.push_back(LOWORD(wParam));
    }
    return TRUE;
  }
  return FALSE;
}

class DialogKeyboardTest : public testsupport::DialogFixture {
 protected:
  enum { NAME = 100, CHECK = 101, RADIO1 = 102, RADIO2 = 103, RADIO3 = 104, DISABLED = 105, LIST = 106, APPLY = 200 };

  void SetUp() override {
    DialogFixture::SetUp();
    commands.clear();
    RegisterDialogTemplate(Template(
        "Keys", WS_POPUP | WS_CAPTION | DS_MODALFRAME | WS_VISIBLE,
        {{-1, "STATIC", SS_LEFT, "&Name:", 4, 4, 30, 8},
         {NAME, "EDIT", WS_TABSTOP | WS_BORDER | WS_GROUP, "", 40, 4, 80, 12},
         {CHECK, "BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP, "&Password", 4, 20, 80, 12},
         {RADIO1, "BUTTON", BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP, "&Left", 4, 34, 40, 12},
         {RADIO2, "BUTTON", BS_AUTORADIOBUTTON, "&Centre", 4, 46, 40, 12},
         {RADIO3, "BUTTON", BS_AUTORADIOBUTTON, "&Right", 4, 58, 40, 12},
         {DISABLED, "BUTTON", BS_PUSHBUTTON | WS_TABSTOP | WS_DISABLED | WS_GROUP, "&Disabled", 60, 34, 40, 14},
         {LIST, "LISTBOX", WS_TABSTOP | WS_BORDER | LBS_NOTIFY, "", 60, 50, 40, 30},
         {IDOK, "BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, "OK", 110, 20, 40, 14},
         {IDCANCEL, "BUTTON", BS_PUSHBUTTON | WS_TABSTOP, "Cancel", 110, 38, 40, 14},
         {APPLY, "BUTTON", BS_PUSHBUTTON | WS_TABSTOP, "&Apply", 110, 56, 40, 14}},
        160, 90));
    dialog = CreateDialog(nullptr, "Keys", nullptr, RecordCommands);
    ASSERT_NE(dialog, nullptr);
  }

  // Runs the dialog's share of the loop until the scripted input is used up.
  void RunUntil(std::uint64_t end) {
    PumpMessagesUntil(end, {.Handle = [this](MSG& msg) { return IsDialogMessage(dialog, &msg) != FALSE; },
                            .ThroughEnd = true});
  }
  int FocusId() { return GetDlgCtrlID(GetFocus()); }
  bool Looks(int id, DWORD type) { return (GetWindowStyle(GetDlgItem(dialog, id)) & BS_TYPEMASK) == type; }

  HWND dialog = nullptr;
};

TEST_F(DialogKeyboardTest, TabAndShiftTabGoRoundTheEnabledTabStopsInTemplateOrder) {
  ASSERT_EQ(FocusId(), NAME);
  const int forward[] = {CHECK, RADIO1, LIST, IDOK, IDCANCEL, APPLY, NAME};
  std::uint64_t at = 0;
  for (int expected : forward) {
    Press(at += 10, VK_TAB);
    RunUntil(at);
    EXPECT_EQ(FocusId(), expected);
  }
  Hold(at += 10, VK_SHIFT, true);
  const int backward[] = {APPLY, IDCANCEL, IDOK, LIST, RADIO1, CHECK, NAME};
  for (int expected : backward) {
    Press(at += 10, VK_TAB);
    RunUntil(at);
    EXPECT_EQ(FocusId(), expected);
  }
  Hold(at += 10, VK_SHIFT, false);
  RunUntil(at);
  EXPECT_TRUE(commands.empty());
}

TEST_F(DialogKeyboardTest, ArrowsMoveWithinAGroupOnly) {
  SetFocus(GetDlgItem(dialog, RADIO1));
  struct Step {
    int Key;
    int Focus;
  };
  const Step steps[] = {{VK_DOWN, RADIO2}, {VK_DOWN, RADIO3}, {VK_DOWN, RADIO1}, {VK_UP, RADIO3}, {VK_LEFT, RADIO2}};
  std::uint64_t at = 0;
  for (const Step& s : steps) {
    Press(at += 10, s.Key);
    RunUntil(at);
    EXPECT_EQ(FocusId(), s.Focus);
    // Moving to a radio button chooses it.
    EXPECT_EQ(IsDlgButtonChecked(dialog, s.Focus), BST_CHECKED);
  }
  // The check box is a group of its own.
  SetFocus(GetDlgItem(dialog, CHECK));
  Press(at += 10, VK_DOWN);
  RunUntil(at);
  EXPECT_EQ(FocusId(), CHECK);
  // Tab into the group lands on its chosen button.
  Press(at += 10, VK_TAB);
  RunUntil(at);
  EXPECT_EQ(FocusId(), RADIO2);
}

TEST_F(DialogKeyboardTest, KeysTypedAtOnceEachGoToTheFocusOfTheirTurn) {
  SetFocus(GetDlgItem(dialog, CHECK));
  // Tab moves to the radio group, and the Down that came with it moves within it.
  Press(10, VK_TAB);
  Press(10, VK_DOWN);
  Press(10, 'X');
  RunUntil(10);
  EXPECT_EQ(FocusId(), RADIO2);
  EXPECT_EQ(GetDlgItemString(dialog, NAME), "");
}

TEST_F(DialogKeyboardTest, MnemonicsFocusOrPressTheirControl) {
  struct Step {
    int Key;
    bool Alt;
    int Focus;
    UINT Checked;  // of CHECK afterwards
    const char* NameText;
  };
  const Step steps[] = {
      {'P', true, CHECK, BST_CHECKED, ""},       // Alt+P presses the check box
      {'N', true, NAME, BST_CHECKED, ""},        // a label's letter leads to the control after it
      {'P', false, NAME, BST_CHECKED, "p"},      // an edit keeps plain letters
      {'P', true, CHECK, BST_UNCHECKED, "p"},
      {'P', false, CHECK, BST_CHECKED, "p"},     // a button takes plain letters as mnemonics
      {'D', true, CHECK, BST_CHECKED, "p"},      // a disabled control's letter does nothing
      {'C', true, RADIO2, BST_CHECKED, "p"},
  };
  std::uint64_t at = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(static_cast<char>(s.Key));
    Press(at += 10, s.Key, s.Alt);
    RunUntil(at);
    EXPECT_EQ(FocusId(), s.Focus);
    EXPECT_EQ(IsDlgButtonChecked(dialog, CHECK), s.Checked);
    EXPECT_EQ(GetDlgItemString(dialog, NAME), s.NameText);
  }
  EXPECT_EQ(IsDlgButtonChecked(dialog, RADIO2), BST_CHECKED);
  // A push button's letter chooses it.
  Press(at += 10, 'A', true);
  RunUntil(at);
  EXPECT_EQ(commands, std::vector<int>{APPLY});
}

TEST_F(DialogKeyboardTest, EnterChoosesTheDefaultOrTheFocusedPushButtonAndEscCancels) {
  std::uint64_t at = 0;
  Press(at += 10, VK_RETURN);  // from the edit: the default button
  RunUntil(at);
  SetFocus(GetDlgItem(dialog, CHECK));
  Press(at += 10, VK_RETURN);
  RunUntil(at);
  EXPECT_EQ(commands, (std::vector<int>{IDOK, IDOK}));

  // A push button with the focus looks like the default one and is chosen by Enter.
  commands.clear();
  SendMessage(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog, APPLY)), TRUE);
  EXPECT_TRUE(Looks(APPLY, BS_DEFPUSHBUTTON));
  EXPECT_TRUE(Looks(IDOK, BS_PUSHBUTTON));
  Press(at += 10, VK_RETURN);
  Press(at += 10, VK_ESCAPE);
  RunUntil(at);
  EXPECT_EQ(commands, (std::vector<int>{APPLY, IDCANCEL}));
  // Back on a control that is no push button, the default looks so again.
  SendMessage(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog, NAME)), TRUE);
  EXPECT_TRUE(Looks(IDOK, BS_DEFPUSHBUTTON));
  EXPECT_TRUE(Looks(APPLY, BS_PUSHBUTTON));

  // DM_SETDEFID moves the default.
  commands.clear();
  SendMessage(dialog, DM_SETDEFID, APPLY, 0);
  EXPECT_EQ(SendMessage(dialog, DM_GETDEFID, 0, 0), MAKELPARAM(APPLY, DC_HASDEFID));
  EXPECT_TRUE(Looks(APPLY, BS_DEFPUSHBUTTON));
  EXPECT_TRUE(Looks(IDOK, BS_PUSHBUTTON));
  Press(at += 10, VK_RETURN);
  RunUntil(at);
  EXPECT_EQ(commands, std::vector<int>{APPLY});

  // A disabled Cancel is not chosen by Esc.
  commands.clear();
  EnableWindow(GetDlgItem(dialog, IDCANCEL), FALSE);
  Press(at += 10, VK_ESCAPE);
  RunUntil(at);
  EXPECT_TRUE(commands.empty());
}

TEST_F(DialogKeyboardTest, MessagesOfOtherWindowsAreNotTheDialogs) {
  WNDCLASS wc;
  wc.lpfnWndProc = DefWindowProc;
  wc.lpszClassName = "Plain";
  RegisterClass(wc);
  HWND other = CreateWindow("Plain", "", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr, 0, nullptr, nullptr);
  MSG msg;
  msg.hwnd = other;
  msg.message = WM_KEYDOWN;
  msg.wParam = VK_RETURN;
  EXPECT_FALSE(IsDialogMessage(dialog, &msg));
  EXPECT_TRUE(commands.empty());
  msg.hwnd = GetDlgItem(dialog, NAME);
  EXPECT_TRUE(IsDialogMessage(dialog, &msg));
  EXPECT_EQ(commands, std::vector<int>{IDOK});
}

}  // namespace
