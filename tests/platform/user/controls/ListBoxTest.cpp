#include "tests/platform/user/controls/ControlFixture.h"

#include "platform/gdi/Font.h"
#include "platform/user/Input.h"

#include <gtest/gtest.h>

namespace controltest {
namespace {

class ListBoxTest : public ControlFixture {
 protected:
  // A list box of lines "line 0" ... with a scroll bar, 150 by 102 at 10, 10.
  HWND MakeList(int lines, DWORD style = LBS_NOTIFY) {
    HWND list = Make("LISTBOX", "", WS_BORDER | WS_VSCROLL | style, 10, 10, 150, 102, 102);
    for (int i = 0; i < lines; ++i) {
      const std::string text = "line " + std::to_string(i);
      SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    Pump();
    GetClientRect(list, &Client);
    Origin = POINT{0, 0};
    ClientToScreen(list, &Origin);
    LineHeight = static_cast<int>(SendMessage(list, LB_GETITEMHEIGHT, 0, 0));
    return list;
  }
  int Sel(HWND list) const { return static_cast<int>(SendMessage(list, LB_GETCURSEL, 0, 0)); }
  int Top(HWND list) const { return static_cast<int>(SendMessage(list, LB_GETTOPINDEX, 0, 0)); }
  int CountOf(HWND list, WORD code) const {
    int n = 0;
    for (const Command& c : CommandsOf(list)) n += c.Code == code;
    return n;
  }
  std::string Line(HWND list, int index) const {
    char buffer[64] = {};
    if (SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer)) == LB_ERR) {
      return "<err>";
    }
    return buffer;
  }
  // A point on the screen in line (client) coordinates of the list.
  int ScreenX(int x) const { return Origin.x + x; }
  int ScreenY(int y) const { return Origin.y + y; }
  int Visible() const { return Client.bottom / LineHeight; }

  RECT Client;
  POINT Origin;
  int LineHeight = 0;
};

TEST_F(ListBoxTest, KeepsStringsInTheOrderGiven) {
  HWND list = Make("LISTBOX", "", WS_BORDER, 10, 10, 150, 100, 102);
  auto add = [&](const char* s) { return SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s)); };
  EXPECT_EQ(add("zebra.bmp"), 0);
  EXPECT_EQ(add("Apple.bmp"), 1);  // not sorted
  EXPECT_EQ(SendMessage(list, LB_INSERTSTRING, 1, reinterpret_cast<LPARAM>("mid")), 1);
  EXPECT_EQ(SendMessage(list, LB_INSERTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("end")), 3);
  EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 4);
  EXPECT_EQ(Line(list, 0) + "|" + Line(list, 1) + "|" + Line(list, 2) + "|" + Line(list, 3),
            "zebra.bmp|mid|Apple.bmp|end");
  EXPECT_EQ(SendMessage(list, LB_GETTEXTLEN, 2, 0), 9);
  EXPECT_EQ(SendMessage(list, LB_GETTEXTLEN, 4, 0), LB_ERR);
  EXPECT_EQ(Line(list, 9), "<err>");
  // LB_FINDSTRING: a prefix without regard to case, after the given line,
  // wrapping round.
  struct Find {
    int After;
    const char* Prefix;
    LRESULT Found;
  };
  const Find finds[] = {{-1, "APP", 2}, {-1, "e", 3}, {3, "z", 0}, {0, "zebra", 0}, {-1, "nothing", LB_ERR}};
  for (const Find& f : finds) {
    EXPECT_EQ(SendMessage(list, LB_FINDSTRING, static_cast<WPARAM>(f.After), reinterpret_cast<LPARAM>(f.Prefix)),
              f.Found)
        << f.Prefix;
  }
  SendMessage(list, LB_SETCURSEL, 2, 0);
  EXPECT_EQ(SendMessage(list, LB_DELETESTRING, 1, 0), 3);
  EXPECT_EQ(Sel(list), 1);  // the selected line moved up with the rest
  EXPECT_EQ(SendMessage(list, LB_DELETESTRING, 1, 0), 2);
  EXPECT_EQ(Sel(list), LB_ERR);
  EXPECT_EQ(SendMessage(list, LB_SETCURSEL, 5, 0), LB_ERR);
  SendMessage(list, LB_RESETCONTENT, 0, 0);
  EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 0);
  EXPECT_EQ(Sel(list), LB_ERR);
}

TEST_F(ListBoxTest, KeysMoveTheSelectionAndKeepItInView) {
  HWND list = MakeList(30);
  SetFocus(list);
  const int page = Visible() - 1;
  struct Case {
    int Key;
    int Selected;
  };
  const Case cases[] = {
      {VK_DOWN, 0},  // nothing selected yet: the first line
      {VK_DOWN, 1}, {VK_END, 29}, {VK_DOWN, 29}, {VK_UP, 28}, {VK_HOME, 0}, {VK_UP, 0},
      {VK_NEXT, page}, {VK_NEXT, 2 * page}, {VK_PRIOR, page},
  };
  int changes = 0;
  int previous = -1;
  for (const Case& c : cases) {
    Key(c.Key);
    EXPECT_EQ(Sel(list), c.Selected) << "key " << c.Key;
    EXPECT_GE(c.Selected, Top(list));
    EXPECT_LT(c.Selected, Top(list) + Visible());
    changes += c.Selected != previous;
    previous = c.Selected;
  }
  EXPECT_EQ(CountOf(list, LBN_SELCHANGE), changes);  // only real changes are told
  // A letter selects the next line that begins with it.
  SendMessage(list, LB_INSERTSTRING, 5, reinterpret_cast<LPARAM>("Other"));
  Key(VK_HOME);
  Type("o");
  EXPECT_EQ(Sel(list), 5);
}

TEST_F(ListBoxTest, ClicksSelectTheLineUnderThePointerAndDoubleClicksAreTold) {
  HWND list = MakeList(5);
  MouseDown(ScreenX(20), ScreenY(LineHeight * 2 + 1));
  EXPECT_EQ(GetFocus(), list);
  EXPECT_EQ(Sel(list), 2);
  EXPECT_EQ(CountOf(list, LBN_SELCHANGE), 0);  // told when let go
  MouseUp(ScreenX(20), ScreenY(LineHeight * 2 + 1));
  EXPECT_EQ(CountOf(list, LBN_SELCHANGE), 1);
  EXPECT_EQ(GetCapture(), nullptr);
  // A click on the selected line is told again.
  RunFor(1000);
  Click(ScreenX(20), ScreenY(LineHeight * 2 + 1));
  EXPECT_EQ(CountOf(list, LBN_SELCHANGE), 2);
  RunFor(1000);
  // Dragging moves the selection with the pointer, even past the list.
  MouseDown(ScreenX(20), ScreenY(1));
  MouseMove(ScreenX(20), ScreenY(LineHeight * 3 + 2));
  EXPECT_EQ(Sel(list), 3);
  MouseMove(ScreenX(300), ScreenY(LineHeight * 4 + 2));
  MouseUp(ScreenX(300), ScreenY(LineHeight * 4 + 2));
  EXPECT_EQ(Sel(list), 4);
  EXPECT_EQ(CountOf(list, LBN_SELCHANGE), 3);
  RunFor(1000);
  Click(ScreenX(20), ScreenY(LineHeight * 1 + 1));
  Click(ScreenX(20), ScreenY(LineHeight * 1 + 1));
  EXPECT_EQ(Sel(list), 1);
  EXPECT_EQ(CountOf(list, LBN_DBLCLK), 1);
  // Below the last line nothing is double clicked.
  RunFor(1000);
  Click(ScreenX(20), ScreenY(Client.bottom - 2));
  Click(ScreenX(20), ScreenY(Client.bottom - 2));
  EXPECT_EQ(CountOf(list, LBN_DBLCLK), 1);
  // Without LBS_NOTIFY the parent hears nothing.
  Commands.clear();
  HWND quiet = Make("LISTBOX", "", WS_BORDER, 200, 10, 100, 100, 103);
  SendMessage(quiet, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("a"));
  Click(220, 14);
  EXPECT_EQ(SendMessage(quiet, LB_GETCURSEL, 0, 0), 0);
  EXPECT_TRUE(CommandsOf(quiet).empty());
}

TEST_F(ListBoxTest, ExtendedSelectionTakesShiftAndCtrlWithClicksAndKeys) {
  // Each case starts from no selection in a list of 8 lines whose first 6
  // show; a step is a click on a line or a key, either with Shift or Ctrl
  // held or not.
  enum Kind { CLICK, KEY };
  struct Action {
    Kind What;
    int LineOrKey;
    int Held = 0;  // VK_SHIFT, VK_CONTROL or 0
  };
  struct Case {
    const char* Name;
    std::vector<Action> Actions;
    std::vector<int> Selected;
    int Focus;
  };
  const Case cases[] = {
      {"click, then Shift+Down twice", {{CLICK, 1}, {KEY, VK_DOWN, VK_SHIFT}, {KEY, VK_DOWN, VK_SHIFT}}, {1, 2, 3}, 3},
      {"Shift+click from the anchor", {{CLICK, 1}, {CLICK, 4, VK_SHIFT}}, {1, 2, 3, 4}, 4},
      {"Ctrl+click takes one away and moves the anchor",
       {{CLICK, 1}, {CLICK, 4, VK_SHIFT}, {CLICK, 2, VK_CONTROL}, {CLICK, 0, VK_SHIFT}},
       {0, 1, 2},
       0},
      {"Ctrl+click adds", {{CLICK, 5}, {CLICK, 2, VK_CONTROL}, {CLICK, 0, VK_CONTROL}}, {0, 2, 5}, 0},
      {"Ctrl+arrows move the focus alone, Ctrl+Space adds its line",
       {{CLICK, 2}, {KEY, VK_DOWN}, {KEY, VK_DOWN, VK_CONTROL}, {KEY, VK_DOWN, VK_CONTROL}, {KEY, VK_SPACE, VK_CONTROL}},
       {3, 5},
       5},
      {"Shift+Up stretches back past the anchor", {{CLICK, 5}, {CLICK, 3, VK_SHIFT}, {KEY, VK_UP, VK_SHIFT}}, {2, 3, 4, 5}, 2},
      {"a key alone selects one line again", {{CLICK, 1}, {CLICK, 3, VK_SHIFT}, {KEY, VK_DOWN}}, {4}, 4},
  };
  for (const Case& c : cases) {
    HWND list = MakeList(8, LBS_NOTIFY | LBS_EXTENDEDSEL);
    for (const Action& a : c.Actions) {
      RunFor(1000);  // no double clicks
      if (a.Held) Press(a.Held);
      if (a.What == CLICK) Click(ScreenX(20), ScreenY(LineHeight * a.LineOrKey + 1));
      else Key(a.LineOrKey);
      if (a.Held) Release(a.Held);
    }
    std::vector<int> selected(8, -1);
    const LRESULT n = SendMessage(list, LB_GETSELITEMS, 8, reinterpret_cast<LPARAM>(selected.data()));
    selected.resize(static_cast<std::size_t>(std::max<LRESULT>(n, 0)));
    EXPECT_EQ(selected, c.Selected) << c.Name;
    EXPECT_EQ(SendMessage(list, LB_GETSELCOUNT, 0, 0), static_cast<LRESULT>(c.Selected.size())) << c.Name;
    EXPECT_EQ(Sel(list), c.Focus) << c.Name;
    EXPECT_GT(CountOf(list, LBN_SELCHANGE), 0) << c.Name;
    // The selected lines are drawn in the highlight colour, the others not.
    Pump();
    for (int line = 0; line < 8; ++line) {
      const bool chosen = SendMessage(list, LB_GETSEL, static_cast<WPARAM>(line), 0) > 0;
      EXPECT_EQ(Pixel(ScreenX(Client.right - 30), ScreenY(LineHeight * line + LineHeight / 2)) == Screen(COLOR_HIGHLIGHT),
                chosen)
          << c.Name << " line " << line;
    }
    DestroyWindow(list);
    Commands.clear();
  }
}

TEST_F(ListBoxTest, ScrollBarArrowsPagesAndThumb) {
  HWND list = MakeList(40);
  const int barX = ScreenX(Client.right - 8);
  const int lastTop = 40 - Visible();
  Click(barX, ScreenY(Client.bottom - 5));  // the down arrow
  EXPECT_EQ(Top(list), 1);
  RunFor(1000);
  Click(barX, ScreenY(5));  // the up arrow
  EXPECT_EQ(Top(list), 0);
  RunFor(1000);
  Click(barX, ScreenY(Client.bottom - 25));  // below the thumb: a page
  EXPECT_EQ(Top(list), Visible() - 1);
  RunFor(1000);
  // Held on the down arrow, it repeats.
  SendMessage(list, LB_SETTOPINDEX, 0, 0);
  MouseDown(barX, ScreenY(Client.bottom - 5));
  RunFor(1000);
  MouseUp(barX, ScreenY(Client.bottom - 5));
  const int afterRepeat = Top(list);
  EXPECT_GT(afterRepeat, 5);
  RunFor(1000);
  EXPECT_EQ(Top(list), afterRepeat);  // and stops when let go
  // The thumb dragged to the bottom shows the last page, to the top the first.
  SendMessage(list, LB_SETTOPINDEX, 0, 0);
  Pump();
  const int thumbY = ScreenY(16 + 8);
  MouseDown(barX, thumbY);
  MouseMove(barX, ScreenY(Client.bottom - 10));
  MouseMove(barX, ScreenY(Client.bottom + 40));
  EXPECT_EQ(Top(list), lastTop);
  MouseMove(barX, ScreenY(0));
  MouseUp(barX, ScreenY(0));
  EXPECT_EQ(Top(list), 0);
  // The selection does not move with the view.
  EXPECT_EQ(Sel(list), LB_ERR);
}

TEST_F(ListBoxTest, IsMadeAsHighAsAWholeNumberOfLines) {
  HWND fitted = MakeList(0);
  RECT r;
  GetWindowRect(fitted, &r);
  EXPECT_EQ(r.top, 10);
  EXPECT_EQ((r.bottom - r.top - 2) % LineHeight, 0);  // two border lines
  EXPECT_GT(r.bottom - r.top, 102 - LineHeight);
  EXPECT_LE(r.bottom - r.top, 102);
  // Another font fits again from the height asked for, not the fitted one.
  const int fittedHeight = r.bottom - r.top;
  HFONT big = CreateFont(-37, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
  SendMessage(fitted, WM_SETFONT, reinterpret_cast<WPARAM>(big), TRUE);
  GetWindowRect(fitted, &r);
  EXPECT_LT(r.bottom - r.top, fittedHeight);
  SendMessage(fitted, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(SYSTEM_FONT)), TRUE);
  DeleteObject(big);
  GetWindowRect(fitted, &r);
  EXPECT_EQ(r.bottom - r.top, fittedHeight);
  MoveWindow(fitted, 10, 10, 150, 2 * LineHeight + 2 + LineHeight / 2, TRUE);
  GetWindowRect(fitted, &r);
  EXPECT_EQ(r.bottom - r.top, 2 * LineHeight + 2);
  HWND kept = Make("LISTBOX", "", WS_BORDER | LBS_NOINTEGRALHEIGHT, 200, 10, 100, 102, 103);
  GetWindowRect(kept, &r);
  EXPECT_EQ(r.bottom - r.top, 102);
}

// The selected line is filled with the highlight colour across the lines'
// width, its text in the highlight text colour; the rest is the window
// colour. With the focus, the caret line gets the dotted rectangle.
TEST_F(ListBoxTest, SelectedLineInTheHighlightColour) {
  HWND list = MakeList(3);
  SendMessage(list, LB_SETCURSEL, 1, 0);
  Pump();
  const std::uint32_t highlight = Screen(COLOR_HIGHLIGHT), window = Screen(COLOR_WINDOW);
  const int right = Client.right - 1;  // no scroll bar: three lines fit
  const int x = ScreenX(right - 1);
  EXPECT_EQ(Pixel(x, ScreenY(LineHeight - 1)), window);
  EXPECT_EQ(Pixel(x, ScreenY(LineHeight)), highlight);
  EXPECT_EQ(Pixel(x, ScreenY(2 * LineHeight - 1)), highlight);
  EXPECT_EQ(Pixel(x, ScreenY(2 * LineHeight)), window);
  EXPECT_EQ(Pixel(ScreenX(0), ScreenY(LineHeight + 1)), highlight);
  bool highlightText = false;
  for (int px = 0; px < 60; ++px) {
    highlightText |= Pixel(ScreenX(px), ScreenY(LineHeight + LineHeight / 2)) == Screen(COLOR_HIGHLIGHTTEXT);
  }
  EXPECT_TRUE(highlightText);
  SetFocus(list);
  Pump();
  // The focus rectangle's dots alternate along the selected line's edge.
  EXPECT_NE(Pixel(ScreenX(0), ScreenY(LineHeight)), Pixel(ScreenX(1), ScreenY(LineHeight)));
}

}  // namespace
}  // namespace controltest
