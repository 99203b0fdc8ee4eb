#include "tests/platform/user/controls/ControlFixture.h"

#include "platform/user/Input.h"

#include <gtest/gtest.h>

namespace controltest {
namespace {

class ComboBoxTest : public ControlFixture {
 protected:
  // A drop-down list of the given strings, 150 wide at 10, 10, made 120
  // high (field and dropped list).
  HWND MakeCombo(std::initializer_list<const char*> strings) {
    HWND combo = Make("COMBOBOX", "", CBS_DROPDOWNLIST | WS_TABSTOP, 10, 10, 150, 120, 110);
    for (const char* s : strings) SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    Pump();
    GetWindowRect(combo, &Box);
    return combo;
  }
  int Sel(HWND combo) const { return static_cast<int>(SendMessage(combo, CB_GETCURSEL, 0, 0)); }
  bool Dropped(HWND combo) const { return SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0) != 0; }
  std::string Item(HWND combo, int index) const {
    char buffer[64] = {};
    if (SendMessage(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer)) == CB_ERR) {
      return "<err>";
    }
    return buffer;
  }
  std::vector<WORD> Codes(HWND combo) const {
    std::vector<WORD> codes;
    for (const Command& c : CommandsOf(combo)) codes.push_back(c.Code);
    return codes;
  }
  // The dropped list: the window just below the box.
  HWND DroppedList() const { return WindowFromPoint(POINT{Box.left + 20, Box.bottom + 3}); }
  // A screen point on the dropped list's line.
  POINT OnLine(int line) const {
    HWND list = DroppedList();
    POINT origin{0, 0};
    ClientToScreen(list, &origin);
    const int height = static_cast<int>(SendMessage(list, LB_GETITEMHEIGHT, 0, 0));
    return POINT{origin.x + 20, origin.y + line * height + height / 2};
  }
  POINT OnButton() const { return POINT{Box.right - 8, (Box.top + Box.bottom) / 2}; }

  RECT Box;
};

TEST_F(ComboBoxTest, HoldsStringsAndShowsTheSelectedOne) {
  HWND combo = MakeCombo({"Bitmaps", "Photos"});
  // The box is as high as its field; the rest of what it was made with is
  // the dropped list's.
  EXPECT_LT(Box.bottom - Box.top, 40);
  EXPECT_GT(Box.bottom - Box.top, 12);
  EXPECT_EQ(SendMessage(combo, CB_INSERTSTRING, 1, reinterpret_cast<LPARAM>("Movies")), 1);
  EXPECT_EQ(SendMessage(combo, CB_INSERTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("All")), 3);
  EXPECT_EQ(SendMessage(combo, CB_GETCOUNT, 0, 0), 4);
  EXPECT_EQ(Item(combo, 0) + "|" + Item(combo, 1) + "|" + Item(combo, 2) + "|" + Item(combo, 3),
            "Bitmaps|Movies|Photos|All");
  EXPECT_EQ(SendMessage(combo, CB_GETLBTEXTLEN, 2, 0), 6);
  EXPECT_EQ(Item(combo, 4), "<err>");
  EXPECT_EQ(Sel(combo), CB_ERR);
  EXPECT_EQ(Text(combo), "");
  EXPECT_EQ(SendMessage(combo, CB_SETCURSEL, 2, 0), 2);
  EXPECT_EQ(Text(combo), "Photos");
  EXPECT_EQ(SendMessage(combo, CB_SETITEMDATA, 2, 77), CB_OKAY);
  EXPECT_EQ(SendMessage(combo, CB_GETITEMDATA, 2, 0), 77);
  // The selection follows its string when lines come and go before it.
  SendMessage(combo, CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("First"));
  EXPECT_EQ(Sel(combo), 3);
  EXPECT_EQ(SendMessage(combo, CB_DELETESTRING, 1, 0), 4);
  EXPECT_EQ(Sel(combo), 2);
  EXPECT_EQ(Text(combo), "Photos");
  EXPECT_EQ(SendMessage(combo, CB_DELETESTRING, 2, 0), 3);
  EXPECT_EQ(Sel(combo), CB_ERR);
  EXPECT_EQ(SendMessage(combo, CB_SETCURSEL, 9, 0), CB_ERR);
  SendMessage(combo, CB_RESETCONTENT, 0, 0);
  EXPECT_EQ(SendMessage(combo, CB_GETCOUNT, 0, 0), 0);
  EXPECT_TRUE(CommandsOf(combo).empty());  // nothing the program did is told back
  // CBS_SORT keeps the strings in order.
  HWND sorted = Make("COMBOBOX", "", CBS_DROPDOWNLIST | CBS_SORT, 200, 10, 100, 80, 111);
  for (const char* s : {"pear", "Apple", "fig"}) SendMessage(sorted, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  EXPECT_EQ(Item(sorted, 0) + "|" + Item(sorted, 1) + "|" + Item(sorted, 2), "Apple|fig|pear");
}

TEST_F(ComboBoxTest, KeysChangeTheSelectionWhileClosed) {
  HWND combo = MakeCombo({"alpha", "beta", "gamma", "delta"});
  SetFocus(combo);
  Commands.clear();
  struct Case {
    int Key;
    int Selected;
  };
  const Case cases[] = {{VK_DOWN, 0},  // nothing selected yet: the first
                       {VK_DOWN, 1}, {VK_DOWN, 2}, {VK_END, 3}, {VK_DOWN, 3}, {VK_UP, 2}, {VK_HOME, 0}, {VK_UP, 0}};
  int changes = 0;
  int previous = -1;
  for (const Case& c : cases) {
    Key(c.Key);
    EXPECT_EQ(Sel(combo), c.Selected) << "key " << c.Key;
    changes += c.Selected != previous;
    previous = c.Selected;
  }
  EXPECT_EQ(Codes(combo), std::vector<WORD>(static_cast<std::size_t>(changes), CBN_SELCHANGE));
  EXPECT_FALSE(Dropped(combo));
  // A letter selects the next string that begins with it.
  Type("g");
  EXPECT_EQ(Text(combo), "gamma");
  // Alt+Down drops the list; the keys then move the list's selection, and
  // Enter chooses it.
  Commands.clear();
  Press(VK_MENU);
  Key(VK_DOWN);
  Release(VK_MENU);
  EXPECT_TRUE(Dropped(combo));
  EXPECT_EQ(GetFocus(), combo);
  Key(VK_DOWN);
  EXPECT_EQ(Sel(combo), 2);  // not chosen yet
  Key(VK_RETURN);
  EXPECT_FALSE(Dropped(combo));
  EXPECT_EQ(Text(combo), "delta");
  EXPECT_EQ(Codes(combo), (std::vector<WORD>{CBN_DROPDOWN, CBN_CLOSEUP, CBN_SELCHANGE}));
  // F4 drops it too, and Esc closes it leaving the selection as it was.
  Commands.clear();
  Key(VK_F4);
  EXPECT_TRUE(Dropped(combo));
  Key(VK_UP);
  Key(VK_UP);
  Key(VK_ESCAPE);
  EXPECT_FALSE(Dropped(combo));
  EXPECT_EQ(Text(combo), "delta");
  EXPECT_EQ(Codes(combo), (std::vector<WORD>{CBN_DROPDOWN, CBN_CLOSEUP}));
}

TEST_F(ComboBoxTest, ClicksDropTheListAndChooseInIt) {
  HWND combo = MakeCombo({"Bitmaps", "Photos", "Movies", "All files"});
  SendMessage(combo, CB_SETCURSEL, 0, 0);
  const POINT button = OnButton();
  Click(button.x, button.y);
  EXPECT_EQ(GetFocus(), combo);
  ASSERT_TRUE(Dropped(combo));
  HWND list = DroppedList();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(GetWindowClassName(list), "LISTBOX");
  RECT listRect;
  GetWindowRect(list, &listRect);
  EXPECT_EQ(listRect.top, Box.bottom);
  EXPECT_EQ(listRect.left, Box.left);
  EXPECT_EQ(listRect.right, Box.right);
  // All four strings fit in the height the box was made with.
  EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 4);
  EXPECT_EQ(OnLine(3).y < listRect.bottom, true);
  const POINT photos = OnLine(1);
  Click(photos.x, photos.y);
  EXPECT_FALSE(Dropped(combo));
  EXPECT_FALSE(IsWindowVisible(list));
  EXPECT_EQ(Text(combo), "Photos");
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(Codes(combo), (std::vector<WORD>{CBN_SETFOCUS, CBN_DROPDOWN, CBN_CLOSEUP, CBN_SELCHANGE}));
  // A click on the field drops it as well; pressing there and letting go on
  // a string chooses it in one stroke.
  RunFor(1000);
  Commands.clear();
  MouseDown(Box.left + 10, Box.top + 5);
  ASSERT_TRUE(Dropped(combo));
  const POINT movies = OnLine(2);
  MouseMove(movies.x, movies.y);
  MouseUp(movies.x, movies.y);
  EXPECT_EQ(Text(combo), "Movies");
  // A click elsewhere closes the list without a change, as Esc does.
  RunFor(1000);
  Click(button.x, button.y);
  ASSERT_TRUE(Dropped(combo));
  Commands.clear();
  Click(300, 250);
  EXPECT_FALSE(Dropped(combo));
  EXPECT_EQ(Text(combo), "Movies");
  EXPECT_EQ(Codes(combo), std::vector<WORD>{CBN_CLOSEUP});
  RunFor(1000);
  Click(button.x, button.y);
  const POINT all = OnLine(3);
  MouseMove(all.x, all.y);
  Key(VK_ESCAPE);
  EXPECT_FALSE(Dropped(combo));
  EXPECT_EQ(Text(combo), "Movies");
}

// More strings than the room below the box: the dropped list scrolls with
// its bar's arrow, its page area and its thumb, and a click still chooses
// the string under the pointer.
TEST_F(ComboBoxTest, ALongDroppedListScrollsWithItsBar) {
  HWND combo = MakeCombo({"s0", "s1", "s2", "s3", "s4", "s5", "s6", "s7", "s8", "s9", "s10", "s11", "s12", "s13",
                          "s14", "s15", "s16", "s17", "s18", "s19"});
  const POINT button = OnButton();
  Click(button.x, button.y);
  HWND list = DroppedList();
  ASSERT_TRUE(Dropped(combo));
  RECT client;
  GetClientRect(list, &client);
  POINT origin{0, 0};
  ClientToScreen(list, &origin);
  const int height = static_cast<int>(SendMessage(list, LB_GETITEMHEIGHT, 0, 0));
  const int visible = client.bottom / height;
  ASSERT_LT(visible, 20);
  const int barX = origin.x + client.right - 8;
  auto top = [&] { return static_cast<int>(SendMessage(list, LB_GETTOPINDEX, 0, 0)); };
  Click(barX, origin.y + client.bottom - 4);  // the down arrow
  EXPECT_EQ(top(), 1);
  EXPECT_TRUE(Dropped(combo));
  RunFor(1000);
  Click(barX, origin.y + client.bottom - 24);  // below the thumb: a page
  EXPECT_EQ(top(), 1 + visible - 1);
  RunFor(1000);
  Click(barX, origin.y + 4);  // the up arrow
  EXPECT_EQ(top(), visible - 1);
  // The thumb dragged to the bottom shows the last strings.
  SendMessage(list, LB_SETTOPINDEX, 0, 0);
  RunFor(1000);
  MouseDown(barX, origin.y + 16 + 4);  // the thumb, just below the up arrow
  MouseMove(barX, origin.y + client.bottom + 30);
  MouseUp(barX, origin.y + client.bottom + 30);
  EXPECT_EQ(top(), 20 - visible);
  EXPECT_TRUE(Dropped(combo));
  EXPECT_EQ(Sel(combo), CB_ERR);
  RunFor(1000);
  Click(origin.x + 10, origin.y + height / 2);  // the first string shown
  EXPECT_FALSE(Dropped(combo));
  EXPECT_EQ(Sel(combo), 20 - visible);
}

// The closed box: a black frame round the field and the button, the
// selected string in the field (in the highlight colour with the focus),
// and the button's raised face with the black arrow in its middle.
TEST_F(ComboBoxTest, ClosedBoxShowsTheSelectedStringAndTheArrowButton) {
  HWND combo = MakeCombo({"Bitmaps", "Photos"});
  SendMessage(combo, CB_SETCURSEL, 1, 0);
  Pump();
  const std::uint32_t frame = Screen(COLOR_WINDOWFRAME), face = Screen(COLOR_BTNFACE);
  const std::uint32_t arrow = Screen(COLOR_BTNTEXT), window = Screen(COLOR_WINDOW);
  const int midY = (Box.top + Box.bottom) / 2;
  EXPECT_EQ(Pixel(Box.left, midY), frame);
  EXPECT_EQ(Pixel(Box.right - 1, midY), frame);
  EXPECT_EQ(Pixel(Box.left + 40, Box.top), frame);
  EXPECT_EQ(Pixel(Box.left + 40, Box.bottom - 1), frame);
  // The button: its left edge is a frame line, its face grey round a black
  // arrow whose rows narrow downwards.
  const int buttonLeft = Box.right - 17;
  EXPECT_EQ(Pixel(buttonLeft, midY), frame);
  EXPECT_EQ(Pixel(buttonLeft + 3, midY), face);
  int arrowRows = 0, lastWidth = 99, narrowing = 0;
  for (int y = Box.top + 2; y < Box.bottom - 2; ++y) {
    int width = 0;
    for (int x = buttonLeft + 2; x < Box.right - 2; ++x) width += Pixel(x, y) == arrow;
    if (width == 0) continue;
    ++arrowRows;
    narrowing += width < lastWidth;
    lastWidth = width;
  }
  EXPECT_GE(arrowRows, 4);
  EXPECT_GE(narrowing, 4);  // 7, 5, 3, 1: the triangle, then its bar
  // The field shows "Photos" in the window text colour on the window colour.
  int textPixels = 0;
  for (int x = Box.left + 2; x < buttonLeft; ++x) {
    for (int y = Box.top + 2; y < Box.bottom - 2; ++y) textPixels += Pixel(x, y) == Screen(COLOR_WINDOWTEXT);
  }
  EXPECT_GT(textPixels, 20);
  EXPECT_EQ(Pixel(buttonLeft - 4, midY), window);
  // With the focus the string is shown in the highlight colour.
  SetFocus(combo);
  Pump();
  EXPECT_EQ(Pixel(buttonLeft - 4, midY), Screen(COLOR_HIGHLIGHT));
  int highlightText = 0;
  for (int x = Box.left + 2; x < buttonLeft; ++x) highlightText += Pixel(x, midY) == Screen(COLOR_HIGHLIGHTTEXT);
  EXPECT_GT(highlightText, 0);
  // A string of another length draws other pixels: the field shows the
  // selected string, not a fixed picture.
  const std::vector<std::uint32_t> photos = Pixels(RECT{Box.left, Box.top, buttonLeft, Box.bottom});
  SendMessage(combo, CB_SETCURSEL, 0, 0);
  Pump();
  EXPECT_NE(Pixels(RECT{Box.left, Box.top, buttonLeft, Box.bottom}), photos);
}

}  // namespace
}  // namespace controltest
