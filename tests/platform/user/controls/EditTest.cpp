#include "tests/platform/user/controls/ControlFixture.h"

#include "platform/gdi/Gdi.h"
#include "platform/kernel/Clock.h"
#include "platform/user/MessagePump.h"
#include "platform/user/Dialog.h"
#include "platform/user/Input.h"
#include "platform/backend/InputScript.h"

#include <gtest/gtest.h>

namespace controltest {
namespace {

class EditTest : public ControlFixture {
 protected:
  void TearDown() override {
    if (maskFont_) DeleteObject(maskFont_);
    ControlFixture::TearDown();
  }
  // A plain edit that shows what a password edit of the system font
  // shows: its stars, in the font twice the size that the mask is drawn in.
  HWND MaskLookalike(const char* stars) {
    LOGFONT log{};
    GetObject(GetStockObject(SYSTEM_FONT), sizeof log, &log);
    log.lfHeight *= 2;
    log.lfWeight = FW_NORMAL;
    maskFont_ = CreateFontIndirect(&log);
    HWND plain = Make("EDIT", stars, WS_BORDER | ES_AUTOHSCROLL, 10, 50, 150, 22, 101);
    SendMessage(plain, WM_SETFONT, reinterpret_cast<WPARAM>(maskFont_), TRUE);
    return plain;
  }
  // The focused password edit secret looks like a plain one holding stars
  // (as many as its characters) with the caret at their end.
  void ExpectDrawnLikeStars(HWND secret, const char* stars) {
    HWND plain = MaskLookalike(stars);
    SetFocus(plain);
    const WORD end = static_cast<WORD>(std::string(stars).size());
    SendMessage(plain, EM_SETSEL, 0, MAKELPARAM(end, end));
    Pump();
    RECT plainRect, secretRect;
    GetWindowRect(plain, &plainRect);
    GetWindowRect(secret, &secretRect);
    SetFocus(secret);
    Pump();
    const std::vector<std::uint32_t> secretPixels = Pixels(secretRect);
    SetFocus(plain);
    Pump();
    EXPECT_EQ(Pixels(plainRect), secretPixels) << stars;
  }
  HFONT maskFont_ = nullptr;
  HWND MakeEdit(const char* text, DWORD style = ES_AUTOHSCROLL, int width = 150) {
    HWND edit = Make("EDIT", text, WS_BORDER | style, 10, 10, width, 22, 100);
    SetFocus(edit);
    Pump();
    return edit;
  }
  static std::pair<int, int> Selection(HWND edit) {
    const LRESULT sel = SendMessage(edit, EM_GETSEL, 0, 0);
    return {LOWORD(static_cast<std::uintptr_t>(sel)), HIWORD(static_cast<std::uintptr_t>(sel))};
  }
  int Changes(HWND edit) const {
    int n = 0;
    for (const Command& c : CommandsOf(edit)) n += c.Code == EN_CHANGE;
    return n;
  }
  // A key pressed with Shift and Ctrl held as it says.
  struct KeyStep {
    int Key;
    bool Shift = false;
    bool Control = false;
  };
  void PressKeys(const std::vector<KeyStep>& steps) {
    for (const KeyStep& step : steps) {
      if (step.Shift) Press(VK_SHIFT);
      if (step.Control) Press(VK_CONTROL);
      Key(step.Key);
      if (step.Control) Release(VK_CONTROL);
      if (step.Shift) Release(VK_SHIFT);
    }
  }
  void ShiftKey(int vk) {
    Press(VK_SHIFT);
    Key(vk);
    Release(VK_SHIFT);
  }
};

TEST_F(EditTest, TypingInsertsAtTheCaretAndNotifiesEachChange) {
  HWND edit = MakeEdit("");
  Type("lake");
  EXPECT_EQ(Text(edit), "lake");
  EXPECT_EQ(GetWindowString(edit), "lake");
  EXPECT_EQ(Changes(edit), 4);
  EXPECT_EQ(Selection(edit), std::make_pair(4, 4));
  Key(VK_HOME);
  Type("a ");
  Key(VK_END);
  Type(".bmp");
  EXPECT_EQ(Text(edit), "a lake.bmp");
  // Enter, Esc and Tab are not text.
  Type("\r\x1b\t");
  EXPECT_EQ(Text(edit), "a lake.bmp");
  EXPECT_EQ(SendMessage(edit, WM_GETDLGCODE, 0, 0), DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS);
}

// Each case starts from its text ("abcdef" unless given) with the caret
// at 3.
TEST_F(EditTest, KeysMoveSelectAndDelete) {
  struct Case {
    const char* Name;
    std::vector<KeyStep> Keys;
    const char* Typed;
    const char* Text;
    int SelStart, SelEnd;
    const char* Initial = "abcdef";
  };
  const Case cases[] = {
      {"left", {{VK_LEFT, false}}, "", "abcdef", 2, 2},
      {"shift left twice", {{VK_LEFT, true}, {VK_LEFT, true}}, "", "abcdef", 1, 3},
      {"shift right then typed", {{VK_RIGHT, true}, {VK_RIGHT, true}}, "X", "abcXf", 4, 4},
      {"shift home", {{VK_HOME, true}}, "", "abcdef", 0, 3},
      {"shift end then backspace", {{VK_END, true}, {VK_BACK, false}}, "", "abc", 3, 3},
      {"backspace", {{VK_BACK, false}}, "", "abdef", 2, 2},
      {"delete", {{VK_DELETE, false}}, "", "abcef", 3, 3},
      {"delete selection", {{VK_LEFT, true}, {VK_DELETE, false}}, "", "abdef", 2, 2},
      {"left ends a selection at its start", {{VK_RIGHT, true}, {VK_RIGHT, true}, {VK_LEFT, false}}, "", "abcdef", 3, 3},
      {"backspace at the start", {{VK_HOME, false}, {VK_BACK, false}}, "", "abcdef", 0, 0},
      {"delete at the end", {{VK_END, false}, {VK_DELETE, false}}, "", "abcdef", 6, 6},
      {"ctrl right: the next word", {{VK_RIGHT, false, true}}, "", "ab cd ef", 6, 6, "ab cd ef"},
      {"ctrl left: the word before", {{VK_LEFT, false, true}}, "", "ab cd ef", 0, 0, "ab cd ef"},
      {"ctrl shift right selects a word", {{VK_RIGHT, true, true}}, "X", "ab Xef", 4, 4, "ab cd ef"},
  };
  for (const Case& c : cases) {
    HWND edit = MakeEdit(c.Initial);
    SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(3, 3));
    PressKeys(c.Keys);
    Type(c.Typed);
    EXPECT_EQ(Text(edit), c.Text) << c.Name;
    EXPECT_EQ(Selection(edit), std::make_pair(c.SelStart, c.SelEnd)) << c.Name;
    DestroyWindow(edit);
  }
}

// UTF-8 text: each step takes a whole character. Each case starts from
// its text with the caret after its third character; offsets are bytes.
TEST_F(EditTest, KeysAndTypingMoveByWholeCharacters) {
  struct Case {
    const char* Name;
    const char* Initial;
    std::vector<KeyStep> Keys;
    const char* Typed;
    const char* Text;
    int SelStart, SelEnd;
  };
  // "Küste": K ü s t e = 1 + 2 + 1 + 1 + 1 bytes; the caret starts at 4.
  const Case cases[] = {
      {"left over a two-byte character", "K\xC3\xBCste", {{VK_LEFT}, {VK_LEFT}}, "", "K\xC3\xBCste", 1, 1},
      {"right over it", "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", {{VK_RIGHT}}, "", "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 8, 8},
      {"backspace takes the whole character", "K\xC3\xBCste", {{VK_LEFT}, {VK_BACK}}, "", "Kste", 1, 1},
      {"delete takes the whole character", "K\xC3\xBCste", {{VK_LEFT}, {VK_LEFT}, {VK_DELETE}}, "", "Kste", 1, 1},
      {"shift left selects one character", "K\xC3\xBCste", {{VK_LEFT}, {VK_LEFT, true}}, "u", "Kuste", 2, 2},
      {"three-byte characters", "a\xE2\x80\x93\xE2\x80\x93" "b", {{VK_BACK}}, "", "a\xE2\x80\x93" "b", 4, 4},
      {"four-byte characters", "\xF0\x9F\x98\x80xy", {{VK_HOME}, {VK_RIGHT, true}, {VK_DELETE}}, "", "xy", 0, 0},
      {"typing inserts a character", "Kste", {{VK_LEFT}, {VK_LEFT}}, "\xC3\xBC", "K\xC3\xBCste", 3, 3},
      {"ctrl right over a word of them", "\xC3\xA4h ren", {{VK_HOME}, {VK_RIGHT, false, true}}, "", "\xC3\xA4h ren", 4, 4},
      {"a byte that is not UTF-8 is one character", "a\xFF" "bc", {{VK_LEFT}, {VK_BACK}}, "", "abc", 1, 1},
      {"ctrl+a selects all", "K\xC3\xBCste", {{'A', false, true}}, "", "K\xC3\xBCste", 0, 6},
  };
  for (const Case& c : cases) {
    HWND edit = MakeEdit(c.Initial);
    SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(0, 0));
    for (int i = 0; i < 3; ++i) Key(VK_RIGHT);
    PressKeys(c.Keys);
    Type(c.Typed);
    EXPECT_EQ(Text(edit), c.Text) << c.Name;
    EXPECT_EQ(Selection(edit), std::make_pair(c.SelStart, c.SelEnd)) << c.Name;
    DestroyWindow(edit);
  }
}

// The limit counts bytes and never lets a character in part of the way.
TEST_F(EditTest, ALimitInBytesStopsBeforeACharacterThatWouldNotFit) {
  struct Case {
    int Limit;
    const char* Typed;
    const char* Pasted;  // EM_REPLACESEL after typing
    const char* Text;
  };
  const Case cases[] = {
      {4, "gro\xC3\x9F", "", "gro"},                      // ß would need bytes 4 and 5
      {5, "gro\xC3\x9F", "", "gro\xC3\x9F"},
      {5, "ab", "\xE2\x82\xAC\xE2\x82\xAC", "ab\xE2\x82\xAC"},  // one three-byte € fits
      {6, "", "\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC", "\xE2\x82\xAC\xE2\x82\xAC"},
      {3, "", "a\xF0\x9F\x98\x80", "a"},
  };
  for (const Case& c : cases) {
    HWND edit = MakeEdit("");
    SendMessage(edit, EM_LIMITTEXT, static_cast<WPARAM>(c.Limit), 0);
    Type(c.Typed);
    SendMessage(edit, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(c.Pasted));
    EXPECT_EQ(Text(edit), c.Text) << c.Limit << " " << c.Typed << c.Pasted;
    DestroyWindow(edit);
  }
}

// A password of any characters shows one star for each, and EM_SETSEL
// never puts the caret inside a character.
TEST_F(EditTest, PasswordStarsCountCharactersAndSelectionStaysBetweenThem) {
  HWND secret = MakeEdit("", ES_PASSWORD | ES_AUTOHSCROLL);
  Type("Gr\xC3\xBC\xC3\x9F" "e");
  EXPECT_EQ(Text(secret), "Gr\xC3\xBC\xC3\x9F" "e");
  ExpectDrawnLikeStars(secret, "*****");

  HWND edit = MakeEdit("K\xC3\xBCste");
  SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(2, 2));  // inside the ü
  EXPECT_EQ(Selection(edit), std::make_pair(1, 1));
  Type("x");
  EXPECT_EQ(Text(edit), "Kx\xC3\xBCste");
}

// A script's key combination comes in all at once, modifiers released
// before the edit has handled the key: the key still moves with them held.
TEST_F(EditTest, ScriptedKeyCombinationsSelectAsPressedByHand) {
  struct Case {
    const char* Keys;
    int SelStart, SelEnd;
  };
  const Case cases[] = {
      {"Shift+Home", 0, 3}, {"Shift+End", 3, 8}, {"Shift+Left", 2, 3},
      {"Control+Right", 6, 6}, {"Control+Shift+Right", 3, 6}, {"Control+Shift+Left", 0, 3},
  };
  for (const Case& c : cases) {
    HWND edit = MakeEdit("ab cd ef");
    SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(3, 3));
    std::vector<ScriptStep> steps;
    std::string error;
    ASSERT_TRUE(ParseInputScript(std::string("at 0 key ") + c.Keys, "s.txt", &steps, &error)) << error;
    for (const ScriptStep& step : steps) Fake->Add(PlatformClock().Now(), step.Event);
    Pump();
    EXPECT_EQ(Selection(edit), std::make_pair(c.SelStart, c.SelEnd)) << c.Keys;
    DestroyWindow(edit);
  }
}

TEST_F(EditTest, SetSelSelectsAllAsTheDialogManagerAsksAndTypingReplacesIt) {
  HWND edit = MakeEdit("*.bmp");
  EXPECT_EQ(Selection(edit), std::make_pair(0, 0));
  SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
  EXPECT_EQ(Selection(edit), std::make_pair(0, 5));
  Type("n");
  EXPECT_EQ(Text(edit), "n");
  // WM_SETTEXT replaces the text, ignores the limit and notifies.
  SendMessage(edit, EM_LIMITTEXT, 2, 0);
  Commands.clear();
  SendMessage(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("longer"));
  EXPECT_EQ(Text(edit), "longer");
  EXPECT_EQ(Changes(edit), 1);
}

TEST_F(EditTest, SetSelOrdersAndClampsItsEnds) {
  struct Case {
    WORD Start, End;
    int SelStart, SelEnd;
    const char* AfterReplace;  // EM_REPLACESEL "X"
  };
  const Case cases[] = {
      {1, 3, 1, 3, "aXdef"},     {5, 2, 2, 5, "abXf"},     {4, 4, 4, 4, "abcdXef"},
      {0, 0xFFFF, 0, 6, "X"},    {9, 12, 6, 6, "abcdefX"}, {0xFFFF, 0xFFFF, 6, 6, "abcdefX"},
  };
  for (const Case& c : cases) {
    HWND edit = MakeEdit("abcdef");
    SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(c.Start, c.End));
    EXPECT_EQ(Selection(edit), std::make_pair(c.SelStart, c.SelEnd)) << c.Start << "," << c.End;
    SendMessage(edit, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>("X"));
    EXPECT_EQ(Text(edit), c.AfterReplace) << c.Start << "," << c.End;
    EXPECT_TRUE(SendMessage(edit, EM_GETMODIFY, 0, 0));
    DestroyWindow(edit);
  }
}

TEST_F(EditTest, LimitStopsTypingAndSays) {
  HWND edit = MakeEdit("");
  SendMessage(edit, EM_LIMITTEXT, 3, 0);
  Type("abcd");
  EXPECT_EQ(Text(edit), "abc");
  int maxText = 0;
  for (const Command& c : CommandsOf(edit)) maxText += c.Code == EN_MAXTEXT;
  EXPECT_EQ(maxText, 1);
  // A selection may still be typed over.
  ShiftKey(VK_LEFT);
  Type("Z");
  EXPECT_EQ(Text(edit), "abZ");
}

TEST_F(EditTest, PasswordShowsOneAsteriskACharacter) {
  HWND secret = MakeEdit("", ES_PASSWORD | ES_AUTOHSCROLL);
  Type("abc");
  EXPECT_EQ(Text(secret), "abc");
  EXPECT_EQ(SendMessage(secret, EM_GETPASSWORDCHAR, 0, 0), '*');
  // Drawn like a plain edit that holds "***" in the mask's font, with the
  // same caret.
  ExpectDrawnLikeStars(secret, "***");
}

// Typing past the right edge scrolls the text so the caret stays in view;
// Home scrolls back. Without ES_AUTOHSCROLL the text stops at the edge.
TEST_F(EditTest, ScrollsToKeepTheCaretInView) {
  const std::string longText = "a long name that does not fit.bmp";
  HWND scrolled = MakeEdit("", ES_AUTOHSCROLL, 80);
  Type(longText);
  EXPECT_EQ(Text(scrolled), longText);
  HWND reference = Make("EDIT", longText.c_str(), WS_BORDER, 10, 50, 80, 22, 101);
  SetFocus(Host);
  Pump();
  RECT a, b;
  GetWindowRect(scrolled, &a);
  GetWindowRect(reference, &b);
  EXPECT_NE(Pixels(a), Pixels(b));  // the start is scrolled off
  SetFocus(scrolled);
  Key(VK_HOME);
  SetFocus(Host);
  Pump();
  EXPECT_EQ(Pixels(a), Pixels(b));

  HWND fixed = MakeEdit("", 0, 80);
  const std::string wide(40, 'M');
  Type(wide);
  EXPECT_LT(Text(fixed).size(), wide.size());
  EXPECT_GT(Text(fixed).size(), 3u);
}

TEST_F(EditTest, MousePlacesTheCaretAndDragsASelection) {
  HWND edit = MakeEdit("abcdef");
  RECT client;
  GetClientRect(edit, &client);
  POINT origin{0, 0};
  ClientToScreen(edit, &origin);
  const int y = origin.y + client.bottom / 2;
  Click(origin.x + client.right - 2, y);  // right of the text: its end
  EXPECT_EQ(Selection(edit), std::make_pair(6, 6));
  MouseDown(origin.x, y);
  EXPECT_EQ(Selection(edit), std::make_pair(0, 0));
  MouseMove(origin.x + client.right - 2, y);
  MouseUp(origin.x + client.right - 2, y);
  EXPECT_EQ(Selection(edit), std::make_pair(0, 6));
  // A click (not a double click: some time later) gives the focus and
  // places the caret, keeping none of the selection; a double click selects
  // the word under the pointer.
  SetFocus(Host);
  RunFor(1000);
  MouseDown(origin.x, y);
  MouseUp(origin.x, y);
  EXPECT_EQ(GetFocus(), edit);
  EXPECT_EQ(Selection(edit), std::make_pair(0, 0));
  Click(origin.x, y);
  EXPECT_EQ(Selection(edit), std::make_pair(0, 6));
  SetWindowText(edit, "my lake.bmp");
  RunFor(1000);
  Click(origin.x + client.right - 4, y);
  Click(origin.x + client.right - 4, y);
  EXPECT_EQ(Selection(edit), std::make_pair(3, 11));
}

// The caret is a line at the text's start in an empty edit; it blinks
// while the edit has the focus, and any change shows it at once.
TEST_F(EditTest, CaretBlinksWhileFocused) {
  HWND edit = MakeEdit("");
  RECT client;
  GetClientRect(edit, &client);
  POINT caret{2, client.bottom / 2};
  ClientToScreen(edit, &caret);
  const std::uint32_t black = 0x000000, white = 0xFFFFFF;
  EXPECT_EQ(Pixel(caret.x, caret.y), black);
  RunFor(600);
  EXPECT_EQ(Pixel(caret.x, caret.y), white);
  RunFor(550);
  EXPECT_EQ(Pixel(caret.x, caret.y), black);
  RunFor(550);
  EXPECT_EQ(Pixel(caret.x, caret.y), white);
  Key(VK_END);
  EXPECT_EQ(Pixel(caret.x, caret.y), black);
  SetFocus(Host);
  Pump();
  EXPECT_EQ(Pixel(caret.x, caret.y), white);
  RunFor(1200);
  EXPECT_EQ(Pixel(caret.x, caret.y), white);
}

// In a dialog, Tab to an edit selects all its text, so typing replaces it.
TEST_F(EditTest, TabbingInFromTheDialogManagerSelectsAll) {
  DialogTemplate d;
  d.Name = "TwoEdits";
  d.Style = WS_POPUP | WS_VISIBLE;
  d.Cx = 100;
  d.Cy = 40;
  d.Items = {{100, "EDIT", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, "first", 4, 4, 80, 12},
             {101, "EDIT", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, "second", 4, 20, 80, 12}};
  RegisterDialogTemplate(d);
  HWND dialog = CreateDialog(nullptr, "TwoEdits", nullptr, [](HWND, UINT, WPARAM, LPARAM) -> BOOL { return FALSE; });
  ASSERT_NE(dialog, nullptr);
  HWND second = GetDlgItem(dialog, 101);
  auto run = [&] {
    PumpMessagesUntil(PlatformClock().Now(),
                      {.Handle = [&](MSG& m) { return IsDialogMessage(dialog, &m) != FALSE; }, .ThroughEnd = true});
  };
  Fake->Add(PlatformClock().Now(), testsupport::KeyDownEvent(VK_TAB));
  Fake->Add(PlatformClock().Now(), testsupport::KeyUpEvent(VK_TAB));
  run();
  EXPECT_EQ(GetFocus(), second);
  EXPECT_EQ(Selection(second), std::make_pair(0, 6));
  for (const InputEvent& e : testsupport::TextEvents("x")) Fake->Add(PlatformClock().Now(), e);
  run();
  EXPECT_EQ(Text(second), "x");
  DestroyWindow(dialog);
  ResetDialogTemplates();
}

TEST_F(EditTest, FocusIsToldToTheParent) {
  HWND edit = MakeEdit("");
  SetFocus(Host);
  SetFocus(edit);
  std::vector<WORD> codes;
  for (const Command& c : CommandsOf(edit)) codes.push_back(c.Code);
  EXPECT_EQ(codes, (std::vector<WORD>{EN_SETFOCUS, EN_KILLFOCUS, EN_SETFOCUS}));
}

}  // namespace
}  // namespace controltest
