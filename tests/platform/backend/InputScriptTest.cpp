/*
 * Takes the input script from text to steps and from steps to delivered events. Parsed steps are
 * rendered as short strings, so a table can set a piece of script beside the whole sequence it
 * must produce, and a faulty one beside its exact error. Key names are checked directly through
 * KeyFromName. The last test runs one script at rising times to see what is handed out at each,
 * and that a stop ends it.
 */
#include "platform/backend/InputScript.h"

#include "platform/backend/Keys.h"
#include "platform/user/Messages.h"
#include "tests/platform/backend/DescribeInput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testsupport::Describe;

// Parses a script that is expected to be valid and returns its steps as text. A parse error fails
// the test but does not end it, so the other cases of a table still run.
std::vector<std::string> Parse(const std::string& text) {
  std::vector<ScriptStep> steps;
  std::string error;
  EXPECT_TRUE(ParseInputScript(text, "s.txt", &steps, &error)) << error;
  std::vector<std::string> described;
  for (const ScriptStep& step : steps) described.push_back(Describe(step));
  return described;
}

// A chord presses its modifier first and releases it last. The modifier also changes the
// character: Shift+a gives 'A', and Control+c gives 0x03, which is 0x63 - 0x60. A click starts
// with a move to its position, and uses the left button when none is named.
TEST(InputScriptTest, EachCommandBecomesItsSteps) {
  struct Case {
    const char* Text;
    std::vector<std::string> Steps;
  };
  // Typed text sends no Shift key: 'B' comes as key 42 with its character, and '-' and '_' share
  // key BD. After "type" one space separates and the rest is text, so the second space in "type
  // -_" is typed. A file name is treated differently: spaces around it are dropped and those
  // inside it kept.
  const Case cases[] = {
      {"at 0 key Escape", {"0 down 1B '\\x1b'", "0 up 1B"}},
      {"at 5 key enter", {"5 down 0D '\\x0d'", "5 up 0D"}},
      {"at 1 key F12", {"1 down 7B", "1 up 7B"}},
      {"at 1 key a", {"1 down 41 'a'", "1 up 41"}},
      {"at 1 key 7", {"1 down 37 '7'", "1 up 37"}},
      {"at 1 key Alt+F4", {"1 down 12 alt", "1 down 73 alt", "1 up 73 alt", "1 up 12 alt"}},
      {"at 1 key Shift+a", {"1 down 10", "1 down 41 'A'", "1 up 41", "1 up 10"}},
      {"at 1 key Control+c", {"1 down 11", "1 down 43 '\\x03'", "1 up 43", "1 up 11"}},
      {"at 2 type aB!",
       {"2 down 41 'a'", "2 up 41", "2 down 42 'B'", "2 up 42", "2 down 31 '!'", "2 up 31"}},
      {"at 2 type  -_",
       {"2 down 20 ' '", "2 up 20", "2 down BD '-'", "2 up BD", "2 down BD '_'", "2 up BD"}},
      // Characters beyond ASCII come without a key, as an input method
      // gives them.
      {"at 2 type K\xC3\xBC\xE2\x80\x93",
       {"2 down 4B 'K'", "2 up 4B", "2 char '\xC3\xBC'", "2 char '\xE2\x80\x93'"}},
      {"at 3 move 10 -2", {"3 move 10,-2"}},
      {"at 3 click 4 5", {"3 move 4,5", "3 press left 4,5", "3 release left 4,5"}},
      {"at 3 click 4 5 middle", {"3 move 4,5", "3 press middle 4,5", "3 release middle 4,5"}},
      {"at 4 snapshot  shots/a b.png ", {"4 snapshot shots/a b.png"}},
      {"at 4 windows lists/all windows.txt", {"4 windows lists/all windows.txt"}},
      {"at 4 screensave", {"4 command F140"}},
      {"at 5 deactivate\nat 6 activate", {"5 deactivate", "6 activate"}},
      {"at 9 stop", {"9 stop"}},
      // Comments, blank lines, indentation, CR LF line ends, equal times.
      {"# start\n\n  at 1 key Tab\r\n  # later\nat 1\tkey Space",
       {"1 down 09 '\\x09'", "1 up 09", "1 down 20 ' '", "1 up 20"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Parse(c.Text), c.Steps) << c.Text;
}

// Names are matched without regard to case and some keys have several names. A letter gives its
// upper-case code either way, so "z" is 'Z'.
TEST(InputScriptTest, KeyNamesGiveTheUserLayersKeyCodes) {
  struct Case {
    const char* Name;
    int Key;
  };
  const Case cases[] = {
      {"Escape", VK_ESCAPE},
      {"esc", VK_ESCAPE},
      {"Return", VK_RETURN},
      {"ENTER", VK_RETURN},
      {"Tab", VK_TAB},
      {"Space", VK_SPACE},
      {"Alt", VK_MENU},
      {"Shift", VK_SHIFT},
      {"Control", VK_CONTROL},
      {"Ctrl", VK_CONTROL},
      {"Backspace", VK_BACK},
      {"Delete", VK_DELETE},
      {"Insert", VK_INSERT},
      {"Left", VK_LEFT},
      {"Right", VK_RIGHT},
      {"Up", VK_UP},
      {"Down", VK_DOWN},
      {"Home", VK_HOME},
      {"End", VK_END},
      {"PageUp", VK_PRIOR},
      {"PageDown", VK_NEXT},
      {"F1", VK_F1},
      {"f4", VK_F4},
      {"F12", VK_F12},
      {"z", 'Z'},
      {"Q", 'Q'},
      {"0", '0'},
  };
  for (const Case& c : cases) EXPECT_EQ(KeyFromName(c.Name), std::optional<int>(c.Key)) << c.Name;
  // Function keys run from F1 to F12 with no leading zero. "Alt+F4" is refused because this
  // function knows single keys; a script's chord has to be split before its parts are looked up.
  for (const char* bad : {"", "F0", "F13", "F01", "ab", "Alt+F4", "é"}) {
    EXPECT_EQ(KeyFromName(bad), std::nullopt) << bad;
  }
}

TEST(InputScriptTest, ABadLineIsNamedWithItsNumber) {
  struct Case {
    const char* Text;
    const char* Error;
  };
  const Case cases[] = {
      {"at 0 kye Escape", "s.txt:1: unknown command 'kye'"},
      {"# c\nat 0 key Escape\n\nat x key a", "s.txt:4: 'x' is not a time in milliseconds"},
      {"at 100 stop\nat 50 stop", "s.txt:2: time 50 is before the previous command's 100"},
      {"at -5 key a", "s.txt:1: '-5' is not a time in milliseconds"},
      {"at 99999999999999999999 stop",
       "s.txt:1: '99999999999999999999' is not a time in milliseconds"},
      {"key a", "s.txt:1: expected 'at TIME COMMAND ...'"},
      {"at 5", "s.txt:1: a command must follow the time"},
      {"at 0 key Foo", "s.txt:1: unknown key 'Foo'"},
      {"at 0 key Alt+", "s.txt:1: unknown key ''"},
      {"at 0 key", "s.txt:1: key needs a key name, e.g. 'key Escape' or 'key Alt+F4'"},
      {"at 0 key a b", "s.txt:1: unexpected 'b' after the key"},
      {"at 0 type", "s.txt:1: type needs text, e.g. 'type hello'"},
      {"at 0 type caf\xE9", "s.txt:1: the text is not UTF-8 at the byte 0xE9"},
      {"at 0 type a\tb", "s.txt:1: no key types the character 0x09"},
      {"at 0 move 1", "s.txt:1: move needs X and Y"},
      {"at 0 move 1 y", "s.txt:1: 'y' is not a coordinate"},
      {"at 0 move 1 2 3", "s.txt:1: unexpected '3' after move X Y"},
      {"at 0 click 1 2 up", "s.txt:1: unknown button 'up' (left, right or middle)"},
      {"at 0 snapshot", "s.txt:1: snapshot needs a file name, e.g. 'snapshot screen.png'"},
      {"at 0 windows ", "s.txt:1: windows needs a file name, e.g. 'windows list.txt'"},
      {"at 0 screensave now", "s.txt:1: unexpected 'now' after screensave"},
      {"at 0 stop now", "s.txt:1: unexpected 'now' after stop"},
  };
  for (const Case& c : cases) {
    std::vector<ScriptStep> steps;
    std::string error;
    EXPECT_FALSE(ParseInputScript(c.Text, "s.txt", &steps, &error)) << c.Text;
    // The whole message is compared, so a change of wording in the parser has to be made in this
    // table too.
    EXPECT_EQ(error, c.Error) << c.Text;
  }
}

TEST(InputScriptTest, RunHandsOutWhatIsDueAndNothingAfterAStop) {
  std::vector<ScriptStep> steps;
  std::string error;
  // Three steps share the time 20, with the stop between the move and the second key, so their
  // order in the text decides which of them run.
  ASSERT_TRUE(ParseInputScript("at 10 key a\nat 20 move 1 2\nat 20 stop\nat 20 key b\nat 30 key c",
                               "s.txt", &steps, &error));
  InputScript script("s.txt", std::move(steps));
  Framebuffer screen(16, 16);
  std::vector<InputEvent> out;

  // One millisecond early, nothing comes out; the call at exactly 10 then delivers the key.
  script.Run(9, screen, out);
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(script.NextTime(), std::optional<std::uint64_t>(10));

  script.Run(10, screen, out);
  EXPECT_EQ(Describe(out), (std::vector<std::string>{"down 41 'a'", "up 41"}));
  EXPECT_EQ(script.NextTime(), std::optional<std::uint64_t>(20));

  // Emptied so that the comparison sees only what the next call adds.
  out.clear();
  // The time passed in, 25, lies beyond the steps at 20: a late call still runs what it missed, up
  // to the stop.
  script.Run(25, screen, out);
  EXPECT_EQ(Describe(out), std::vector<std::string>{"move 1,2"});
  EXPECT_TRUE(script.Stopped());
  // Steps remain in the text after the stop, but no time is offered for them, so a caller has
  // nothing to wait for.
  EXPECT_EQ(script.NextTime(), std::nullopt);

  out.clear();
  script.Run(100, screen, out);
  EXPECT_TRUE(out.empty()) << "nothing runs after a stop";
}

}  // namespace
