#include "platform/commdlg/CommDlg.h"

#include "platform/user/Dialog.h"
#include "platform/user/MessageQueue.h"
#include "tests/platform/commdlg/DialogScript.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace commdlgtest {
namespace {

class ChooseColorTest : public ScriptedDialogFixture {
 protected:
  BOOL Run(COLORREF initial, DWORD flags = CC_RGBINIT) {
    for (int i = 0; i < CUSTOM_COLOR_COUNT; ++i) Custom[static_cast<std::size_t>(i)] = RGB(i, 2 * i, 3 * i + 1);
    Cc.lStructSize = 32;
    Cc.hwndOwner = Owner;
    Cc.rgbResult = initial;
    Cc.lpCustColors = Custom.data();
    Cc.Flags = flags;
    StartSteps();
    return ChooseColor(&Cc);
  }
  // Clicks the middle of a cell of a grid (eight cells a row).
  void ClickSwatch(HWND dialog, int grid, int cell, int rows) {
    HWND control = GetDlgItem(dialog, grid);
    ASSERT_NE(control, nullptr);
    RECT r;
    GetClientRect(control, &r);
    Click(control, r.right * (2 * (cell % 8) + 1) / 16, r.bottom * (2 * (cell / 8) + 1) / (2 * rows));
  }
  CHOOSECOLOR Cc;
  std::array<COLORREF, CUSTOM_COLOR_COUNT> Custom{};
};

TEST_F(ChooseColorTest, OkGivesTheInitialColourBackWhenNothingElseIsPicked) {
  for (COLORREF initial : {RGB(255, 0, 0), RGB(1, 2, 3)}) {  // a basic colour, and one of no swatch
    Then([&](HWND dialog) {
      EXPECT_EQ(GetWindowString(dialog), "Color");
      Key(VK_RETURN);
    });
    EXPECT_TRUE(Run(initial));
    EXPECT_EQ(Cc.rgbResult, initial);
  }
}

TEST_F(ChooseColorTest, ClickedBasicOrCustomColourIsTheAnswer) {
  Then([&](HWND dialog) { ClickSwatch(dialog, BASIC_COLORS_ID, 19, 6); });
  Then([&](HWND) { Key(VK_RETURN); });
  EXPECT_TRUE(Run(RGB(255, 0, 0)));
  EXPECT_EQ(Cc.rgbResult, BasicColor(19));
  EXPECT_EQ(BasicColor(19), RGB(0, 128, 128));

  Then([&](HWND dialog) { ClickSwatch(dialog, CUSTOM_COLORS_ID, 11, 2); });
  Then([&](HWND) { Key(VK_RETURN); });
  EXPECT_TRUE(Run(RGB(255, 0, 0)));
  EXPECT_EQ(Cc.rgbResult, Custom[11]);
}

// The arrows move the selection about the grid from the initial colour:
// across a row, and up and down by rows.
TEST_F(ChooseColorTest, ArrowKeysMoveTheSelectionFromTheInitialColour) {
  struct Case {
    std::vector<int> Keys;
    int Chosen;
  };
  const Case cases[] = {{{VK_RIGHT}, 9},          {{VK_DOWN}, 16},         {{VK_DOWN, VK_DOWN, VK_LEFT}, 23},
                        {{VK_UP}, 0},             {{VK_UP, VK_UP}, 0},     {{VK_LEFT}, 7}};
  for (const Case& c : cases) {
    for (int key : c.Keys) Then([this, key](HWND) { Key(key); });
    Then([&](HWND) { Key(VK_RETURN); });
    EXPECT_TRUE(Run(BasicColor(8)));
    EXPECT_EQ(Cc.rgbResult, BasicColor(c.Chosen));
  }
  // From a custom colour, the selection moves among the custom ones.
  Then([&](HWND) { Key(VK_RIGHT); });
  Then([&](HWND) { Key(VK_RETURN); });
  EXPECT_TRUE(Run(RGB(0, 0, 1)));  // custom colour 0 of Run's table
  EXPECT_EQ(Cc.rgbResult, RGB(1, 2, 4));
}

TEST_F(ChooseColorTest, CancelKeepsTheColour) {
  Then([&](HWND dialog) { ClickSwatch(dialog, BASIC_COLORS_ID, 3, 6); });
  Then([&](HWND) { Key(VK_ESCAPE); });
  EXPECT_FALSE(Run(RGB(10, 20, 30)));
  EXPECT_EQ(Cc.rgbResult, RGB(10, 20, 30));
  EXPECT_EQ(StepsRun(), 2);
}

// "Define Custom Colors..." widens the dialog to its colour part, whose red,
// green and blue edits make any colour; OK gives it.
TEST_F(ChooseColorTest, DefinedColourFromTypedValues) {
  int shortWidth = 0;
  Then([&](HWND dialog) {
    RECT r;
    GetWindowRect(dialog, &r);
    shortWidth = r.right - r.left;
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, COLOR_RED_ID)));
    HWND define = GetDlgItem(dialog, COLOR_DEFINE_ID);
    RECT b;
    GetClientRect(define, &b);
    Click(define, b.right / 2, b.bottom / 2);
  });
  Then([&](HWND dialog) {
    RECT r;
    GetWindowRect(dialog, &r);
    EXPECT_GT(r.right - r.left, shortWidth + 100);
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, COLOR_RED_ID)));
    // The values of the initial colour, the red one selected to type over.
    EXPECT_EQ(GetDlgItemInt(dialog, COLOR_GREEN_ID, nullptr, FALSE), 128u);
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, COLOR_RED_ID));
    Type("37");
    Key(VK_TAB);
  });
  Then([&](HWND) {
    Type("300");  // more than 255 counts as 255
    Key(VK_RETURN);
  });
  EXPECT_TRUE(Run(BasicColor(19)));  // RGB(0, 128, 128)
  EXPECT_EQ(Cc.rgbResult, RGB(37, 255, 128));
}

// "Add to Custom Colors" puts the colour into the selected custom cell, or
// else into the next one from the first; OK writes the table back, Cancel
// does not.
TEST_F(ChooseColorTest, AddToCustomColorsFillsTheCustomTable) {
  auto add = [this](HWND dialog) {
    HWND button = GetDlgItem(dialog, COLOR_ADD_ID);
    RECT b;
    GetClientRect(button, &b);
    Click(button, b.right / 2, b.bottom / 2);
  };
  for (bool ok : {false, true}) {
    Then([&](HWND dialog) {
      EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, COLOR_RED_ID)));  // CC_FULLOPEN
      SetDlgItemText(dialog, COLOR_BLUE_ID, "200");
      add(dialog);
    });
    Then([&](HWND dialog) { ClickSwatch(dialog, CUSTOM_COLORS_ID, 5, 2); });
    Then([&](HWND dialog) {
      SetDlgItemText(dialog, COLOR_RED_ID, "9");
      add(dialog);
    });
    // Enter would press Add again, which has the focus: click OK.
    Then([&, ok](HWND dialog) {
      if (!ok) return Key(VK_ESCAPE);
      HWND button = GetDlgItem(dialog, IDOK);
      RECT b;
      GetClientRect(button, &b);
      Click(button, b.right / 2, b.bottom / 2);
    });
    EXPECT_EQ(Run(RGB(10, 20, 30), CC_RGBINIT | CC_FULLOPEN), ok ? TRUE : FALSE);
    EXPECT_EQ(Custom[0], ok ? RGB(10, 20, 200) : RGB(0, 0, 1));
    EXPECT_EQ(Custom[5], ok ? RGB(9, 10, 16) : RGB(5, 10, 16));  // custom 5 was RGB(5, 10, 16)
    EXPECT_EQ(Custom[1], RGB(1, 2, 4));  // the rest as given
  }
  EXPECT_EQ(Cc.rgbResult, RGB(9, 10, 16));
}

TEST_F(ChooseColorTest, PreventFullOpenDisablesDefine) {
  Then([&](HWND dialog) {
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, COLOR_DEFINE_ID)));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, COLOR_RED_ID)));
    Key(VK_ESCAPE);
  });
  EXPECT_FALSE(Run(RGB(1, 2, 3), CC_RGBINIT | CC_FULLOPEN | CC_PREVENTFULLOPEN));
}

TEST_F(ChooseColorTest, TheFortyEightBasicColours) {
  // A few of the table, its corners and the greys.
  EXPECT_EQ(BasicColor(0), RGB(255, 128, 128));
  EXPECT_EQ(BasicColor(7), RGB(255, 128, 255));
  EXPECT_EQ(BasicColor(40), RGB(0, 0, 0));
  EXPECT_EQ(BasicColor(43), RGB(128, 128, 128));
  EXPECT_EQ(BasicColor(45), RGB(192, 192, 192));
  EXPECT_EQ(BasicColor(47), RGB(255, 255, 255));
  EXPECT_EQ(BasicColor(48), 0u);
}

}  // namespace
}  // namespace commdlgtest
