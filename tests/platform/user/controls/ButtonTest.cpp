#include "tests/platform/user/controls/ControlFixture.h"

#include "platform/user/Input.h"

#include <gtest/gtest.h>

namespace controltest {
namespace {

using ButtonTest = ControlFixture;

constexpr std::uint32_t BLACK = 0x000000;
constexpr std::uint32_t WHITE = 0xFFFFFF;

TEST_F(ButtonTest, ClicksWhenTheMouseIsReleasedOverIt) {
  HWND button = Make("BUTTON", "OK", BS_PUSHBUTTON | WS_TABSTOP, 10, 10, 80, 24, 7);
  MouseDown(30, 20);
  EXPECT_EQ(GetFocus(), button);
  EXPECT_TRUE(SendMessage(button, BM_GETSTATE, 0, 0) & BST_PUSHED);
  EXPECT_TRUE(CommandsOf(button).empty());  // nothing until released
  MouseUp(30, 20);
  EXPECT_FALSE(SendMessage(button, BM_GETSTATE, 0, 0) & BST_PUSHED);
  EXPECT_EQ(CommandsOf(button), (std::vector<Command>{{7, BN_CLICKED, button}}));

  // Held, dragged off and let go there: it springs back up without a
  // click; dragged back on, it is pushed again. The button has the mouse
  // while held, so the host hears nothing of it.
  Commands.clear();
  RunFor(1000);
  MouseDown(30, 20);
  MouseMove(200, 150);
  EXPECT_FALSE(SendMessage(button, BM_GETSTATE, 0, 0) & BST_PUSHED);
  MouseMove(31, 21);
  EXPECT_TRUE(SendMessage(button, BM_GETSTATE, 0, 0) & BST_PUSHED);
  MouseMove(200, 150);
  MouseUp(200, 150);
  EXPECT_FALSE(SendMessage(button, BM_GETSTATE, 0, 0) & BST_PUSHED);
  EXPECT_TRUE(Commands.empty());
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ButtonTest, SpaceBarPressesAndReleaseClicks) {
  HWND button = Make("BUTTON", "&Test", BS_PUSHBUTTON, 10, 10, 80, 24, 3);
  SetFocus(button);
  Press(VK_SPACE);
  EXPECT_TRUE(SendMessage(button, BM_GETSTATE, 0, 0) & BST_PUSHED);
  EXPECT_TRUE(Commands.empty());
  Release(VK_SPACE);
  EXPECT_EQ(CommandsOf(button), (std::vector<Command>{{3, BN_CLICKED, button}}));
  // Focus lost while the space bar is down: no click.
  Commands.clear();
  Press(VK_SPACE);
  SetFocus(Host);
  Release(VK_SPACE);
  EXPECT_TRUE(Commands.empty());
  EXPECT_FALSE(SendMessage(button, BM_GETSTATE, 0, 0) & BST_PUSHED);
}

TEST_F(ButtonTest, CheckBoxesToggleOnlyWhenAutomatic) {
  HWND automatic = Make("BUTTON", "&Password Protected", BS_AUTOCHECKBOX, 10, 10, 200, 20, 1);
  HWND plain = Make("BUTTON", "Plain", BS_CHECKBOX, 10, 40, 200, 20, 2);
  Click(15, 20);
  EXPECT_EQ(SendMessage(automatic, BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_CHECKED));
  SetFocus(automatic);
  Key(VK_SPACE);
  EXPECT_EQ(SendMessage(automatic, BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_UNCHECKED));
  Click(15, 50);
  EXPECT_EQ(SendMessage(plain, BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_UNCHECKED));
  EXPECT_EQ(Commands, (std::vector<Command>{{1, BN_CLICKED, automatic}, {1, BN_CLICKED, automatic},
                                            {2, BN_CLICKED, plain}}));
  SendMessage(plain, BM_SETCHECK, BST_CHECKED, 0);
  EXPECT_EQ(SendMessage(plain, BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_CHECKED));
  // A push button has no check state.
  HWND push = Make("BUTTON", "OK", BS_PUSHBUTTON, 10, 70, 80, 24, 3);
  SendMessage(push, BM_SETCHECK, BST_CHECKED, 0);
  EXPECT_EQ(SendMessage(push, BM_GETCHECK, 0, 0), 0);
}

TEST_F(ButtonTest, AutomaticRadioButtonsCheckOneOfTheirGroup) {
  HWND a = Make("BUTTON", "A", BS_AUTORADIOBUTTON | WS_GROUP, 10, 10, 100, 20, 1);
  HWND b = Make("BUTTON", "B", BS_AUTORADIOBUTTON, 10, 30, 100, 20, 2);
  HWND c = Make("BUTTON", "C", BS_AUTORADIOBUTTON | WS_GROUP, 10, 50, 100, 20, 3);
  Click(15, 20);
  Click(15, 60);
  Click(15, 40);
  EXPECT_EQ(SendMessage(a, BM_GETCHECK, 0, 0), 0);
  EXPECT_EQ(SendMessage(b, BM_GETCHECK, 0, 0), 1);
  EXPECT_EQ(SendMessage(c, BM_GETCHECK, 0, 0), 1);  // another group
}

TEST_F(ButtonTest, AnswersTheDialogManagerByType) {
  struct Case {
    DWORD Style;
    LRESULT Code;
  };
  const Case cases[] = {
      {BS_PUSHBUTTON, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON}, {BS_DEFPUSHBUTTON, DLGC_BUTTON | DLGC_DEFPUSHBUTTON},
      {BS_AUTOCHECKBOX, DLGC_BUTTON},  {BS_AUTORADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON},
      {BS_GROUPBOX, DLGC_STATIC},      {BS_OWNERDRAW, DLGC_BUTTON},
  };
  for (const Case& c : cases) {
    HWND button = Make("BUTTON", "x", c.Style, 0, 0, 50, 20, 1);
    EXPECT_EQ(SendMessage(button, WM_GETDLGCODE, 0, 0), c.Code) << "style " << c.Style;
    DestroyWindow(button);
  }
}

// A push button: a one-pixel black frame without its corner pixels, two
// pixels of highlight at the top and left and of shadow at the bottom and
// right. The default button's frame is two pixels; BM_SETSTYLE moves the
// default and repaints.
TEST_F(ButtonTest, PushButtonFrameAndTheDefaultButtonsThickerFrame) {
  HWND button = Make("BUTTON", "", BS_PUSHBUTTON, 10, 10, 60, 24, 1);
  const std::uint32_t face = Screen(COLOR_BTNFACE), shadow = Screen(COLOR_BTNSHADOW);
  struct Probe {
    int X, Y;
    std::uint32_t Plain, Default;
  };
  const Probe probes[] = {
      {10, 10, WHITE, WHITE},    // corner: the background shows
      {11, 10, BLACK, BLACK},    // top line of the frame
      {10, 11, BLACK, BLACK},    // left line
      {11, 11, WHITE, BLACK},    // highlight, or the default's second line
      {12, 12, WHITE, WHITE},    // highlight (the default's first)
      {13, 13, face, WHITE},     // face, or the default's second highlight
      {68, 32, shadow, BLACK},   // shadow at the bottom right
      {67, 31, shadow, shadow},
      {40, 20, face, face},
      {69, 33, WHITE, WHITE},    // bottom-right corner
  };
  for (const Probe& p : probes) EXPECT_EQ(Pixel(p.X, p.Y), p.Plain) << p.X << "," << p.Y;
  SendMessage(button, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
  Pump();
  EXPECT_EQ(GetWindowStyle(button) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
  EXPECT_EQ(SendMessage(button, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
  for (const Probe& p : probes) EXPECT_EQ(Pixel(p.X, p.Y), p.Default) << p.X << "," << p.Y;
  // Held down: the face is flat, a shadow line at the top and left.
  SendMessage(button, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
  SendMessage(button, BM_SETSTATE, TRUE, 0);
  Pump();
  EXPECT_EQ(Pixel(11, 11), shadow);
  EXPECT_EQ(Pixel(12, 12), face);
  EXPECT_EQ(Pixel(68, 32), face);
}

// A check box: a 13-pixel square with a black frame, white inside, an X
// corner to corner when checked, and a second frame line while held.
TEST_F(ButtonTest, CheckBoxSquareAndItsX) {
  HWND box = Make("BUTTON", "", BS_AUTOCHECKBOX, 10, 10, 100, 13, 1);
  auto square = [this] {
    std::string rows;
    for (int y = 10; y < 23; ++y) {
      for (int x = 10; x < 23; ++x) rows += Pixel(x, y) == BLACK ? '#' : Pixel(x, y) == WHITE ? '.' : '?';
      rows += '\n';
    }
    return rows;
  };
  EXPECT_EQ(square(),
            "#############\n#...........#\n#...........#\n#...........#\n#...........#\n#...........#\n"
            "#...........#\n#...........#\n#...........#\n#...........#\n#...........#\n#...........#\n"
            "#############\n");
  SendMessage(box, BM_SETCHECK, BST_CHECKED, 0);
  Pump();
  EXPECT_EQ(square(),
            "#############\n"
            "##.........##\n"
            "#.#.......#.#\n"
            "#..#.....#..#\n"
            "#...#...#...#\n"
            "#....#.#....#\n"
            "#.....#.....#\n"
            "#....#.#....#\n"
            "#...#...#...#\n"
            "#..#.....#..#\n"
            "#.#.......#.#\n"
            "##.........##\n"
            "#############\n");
  SendMessage(box, BM_SETCHECK, BST_UNCHECKED, 0);
  MouseDown(12, 15);
  EXPECT_EQ(square().substr(14, 28), "#############\n##.........##\n");
  MouseUp(12, 15);
}

TEST_F(ButtonTest, OwnerDrawnButtonIsDrawnByItsParentSelectedWhileHeld) {
  HWND button = Make("BUTTON", "", BS_OWNERDRAW, 20, 20, 40, 30, 701);
  ASSERT_FALSE(DrawItems.empty());
  const DrawItem first = DrawItems.back();
  EXPECT_EQ(first.CtlType, ODT_BUTTON);
  EXPECT_EQ(first.CtlID, 701u);
  EXPECT_EQ(first.Action, ODA_DRAWENTIRE);
  EXPECT_EQ(first.State & ODS_SELECTED, 0u);
  EXPECT_EQ(first.Rect, (RECT{0, 0, 40, 30}));
  EXPECT_EQ(Pixel(30, 30), 0x808080u);

  DrawItems.clear();
  MouseDown(30, 30);
  ASSERT_FALSE(DrawItems.empty());
  EXPECT_TRUE(DrawItems.back().State & ODS_SELECTED);
  EXPECT_EQ(Pixel(30, 30), BLACK);
  EXPECT_TRUE(Commands.empty());
  MouseUp(30, 30);
  EXPECT_FALSE(DrawItems.back().State & ODS_SELECTED);
  EXPECT_EQ(Pixel(30, 30), 0x808080u);
  EXPECT_EQ(CommandsOf(button), (std::vector<Command>{{701, BN_CLICKED, button}}));

  // Disabled, it is still drawn (the maker's backgrounds are), and says so.
  DrawItems.clear();
  EnableWindow(button, FALSE);
  InvalidateRect(button, nullptr, TRUE);
  Pump();
  ASSERT_FALSE(DrawItems.empty());
  EXPECT_TRUE(DrawItems.back().State & ODS_DISABLED);
}

TEST_F(ButtonTest, KeepsItsTextAndFont) {
  HWND button = Make("BUTTON", "Exit", BS_PUSHBUTTON, 0, 0, 60, 20, 1);
  EXPECT_EQ(Text(button), "Exit");
  SendMessage(button, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("&Test"));
  EXPECT_EQ(Text(button), "&Test");
  EXPECT_EQ(SendMessage(button, 0x000E /* WM_GETTEXTLENGTH */, 0, 0), 5);
  HFONT font = static_cast<HFONT>(GetStockObject(ANSI_VAR_FONT));
  SendMessage(button, 0x0030 /* WM_SETFONT */, reinterpret_cast<WPARAM>(font), TRUE);
  EXPECT_EQ(SendMessage(button, 0x0031 /* WM_GETFONT */, 0, 0), reinterpret_cast<LRESULT>(font));
}

}  // namespace
}  // namespace controltest
