#include "platform/commdlg/CommDlg.h"

#include "platform/user/Dialog.h"
#include "platform/user/MessageQueue.h"
#include "tests/platform/commdlg/DialogScript.h"

#include <gtest/gtest.h>

#include <array>

namespace commdlgtest {
namespace {

class ChooseColorTest : public DialogFixture {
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
  void ClickSwatch(HWND dialog, int id) {
    HWND swatch = GetDlgItem(dialog, id);
    ASSERT_NE(swatch, nullptr);
    RECT r;
    GetClientRect(swatch, &r);
    Click(swatch, r.right / 2, r.bottom / 2);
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
  Then([&](HWND dialog) { ClickSwatch(dialog, FIRST_BASIC_COLOR_ID + 19); });
  Then([&](HWND) { Key(VK_RETURN); });
  EXPECT_TRUE(Run(RGB(255, 0, 0)));
  EXPECT_EQ(Cc.rgbResult, BasicColor(19));
  EXPECT_EQ(BasicColor(19), RGB(0, 128, 128));

  Then([&](HWND dialog) { ClickSwatch(dialog, FIRST_CUSTOM_COLOR_ID + 3); });
  Then([&](HWND) { Key(VK_RETURN); });
  EXPECT_TRUE(Run(RGB(255, 0, 0)));
  EXPECT_EQ(Cc.rgbResult, Custom[3]);
}

TEST_F(ChooseColorTest, ArrowKeysMoveTheSelectionFromTheInitialColour) {
  Then([&](HWND) { Key(VK_RIGHT); });
  Then([&](HWND) { Key(VK_RETURN); });
  EXPECT_TRUE(Run(BasicColor(8)));
  EXPECT_EQ(Cc.rgbResult, BasicColor(9));
}

TEST_F(ChooseColorTest, CancelKeepsTheColour) {
  Then([&](HWND dialog) { ClickSwatch(dialog, FIRST_BASIC_COLOR_ID + 3); });
  Then([&](HWND) { Key(VK_ESCAPE); });
  EXPECT_FALSE(Run(RGB(10, 20, 30)));
  EXPECT_EQ(Cc.rgbResult, RGB(10, 20, 30));
  EXPECT_EQ(StepsRun(), 2);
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
