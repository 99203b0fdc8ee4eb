#include "desktop/XScreenSaverPrograms.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// "-visual:Name|command" for each saver, to compare lists at a glance.
std::vector<std::string> Listed(const std::string& text) {
  std::vector<std::string> out;
  for (const XScreenSaverProgram& p : ReadXScreenSaverPrograms(text)) {
    out.push_back((p.Enabled ? "" : "-") + (p.Visual.empty() ? "" : p.Visual + ":") + p.Name + "|" + p.Command);
  }
  return out;
}

// A list as XScreenSaver's settings dialog writes it.
const std::string WRITTEN =
    "# XScreenSaver Preferences File\n"
    "timeout:\t0:10:00\n"
    "programs:\t\t\t\t\t\t\t\t      \\\n"
    "\t\t\t\tmaze --root\t\t\t\t    \\n\\\n"
    "  GL: \t\t\t\tsuperquadrics --root\t\t\t    \\n\\\n"
    "-\t\t\"Matrix\"  \txmatrix --root\t\t\t\t    \\n\\\n"
    "\n"
    "pointerHysteresis: 10\n";

TEST(XScreenSaverProgramsTest, TheListIsReadAsXScreenSaverReadsIt) {
  struct Case {
    const char* What;
    std::string Text;
    std::vector<std::string> Expected;
  };
  const Case cases[] = {
      {"as written", WRITTEN, {"|maze --root", "GL:|superquadrics --root", "-Matrix|xmatrix --root"}},
      {"no list", "timeout: 0:01:00\n", {}},
      {"a comment is no list", "# programs: maze --root\n! programs: qix\n", {}},
      // A '#' line inside a value is part of it; the value ends at the first
      // line without a backslash, and the line after it is none of it.
      {"continued over a comment",
       "programs: maze --root \\n\\\n# not a comment \\n\\\n  qix --root\n  xmatrix --root \\n\n",
       {"|maze --root", "|# not a comment", "|qix --root"}},
      {"a command continued", "programs: attraction --root \\\n  -mode balls \\n\n", {"|attraction --root -mode balls"}},
      {"the last list counts", "programs: maze\nprograms: qix\n", {"|qix"}},
      {"escapes", "programs: \"A\\\\B\" run\\ it \\n\n", {"A\\B|run it"}},
      {"blanks squeezed up to a quote", "programs: a  \t b 'c  d' \n\n", {"|a b 'c  d'"}},
      {"no newline at the end", "programs: maze --root", {"|maze --root"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Listed(c.Text), c.Expected) << c.What;
}

TEST(XScreenSaverProgramsTest, AddingKeepsEveryOtherLineAndRemovingUndoesIt) {
  const std::string ours = XScreenSaverProgramLine("Lakes", "/s/LAKES.SCR --root");
  const std::string entry = "Lakes|/s/LAKES.SCR --root";
  struct Case {
    const char* What;
    std::string Before;
    std::string Added;    // the text after adding ours
    std::string Removed;  // and after taking it away again
    bool OursFirst;       // a list on lines of its own gets ours first
  };
  const std::string newFile =
      "# XScreenSaver settings, begun by glimmer-desktop. XScreenSaver takes\n"
      "# every setting not given here from its own defaults, and lists its own\n"
      "# savers after these.\n"
      "programs:\t\\\n" + ours + " \\n\n";
  const std::string writtenAdded = "# XScreenSaver Preferences File\n"
                                   "timeout:\t0:10:00\n"
                                   "programs:\t\t\t\t\t\t\t\t      \\\n" + ours + " \\n\\\n"
                                   "\t\t\t\tmaze --root\t\t\t\t    \\n\\\n"
                                   "  GL: \t\t\t\tsuperquadrics --root\t\t\t    \\n\\\n"
                                   "-\t\t\"Matrix\"  \txmatrix --root\t\t\t\t    \\n\\\n"
                                   "\n"
                                   "pointerHysteresis: 10\n";
  const Case cases[] = {
      {"no file", "", newFile, "", false},
      {"no list", "timeout: 0:01:00\n", "timeout: 0:01:00\nprograms:\t\\\n" + ours + " \\n\n", "timeout: 0:01:00\n",
       false},
      {"no list, no last newline", "lock: True", "lock: True\nprograms:\t\\\n" + ours + " \\n\n", "lock: True\n", false},
      // (found by the fuzzer)
      {"no list, the last line going on", "x: y \\\n", "x: y \\\n\nprograms:\t\\\n" + ours + " \\n\n", "x: y \\\n\n",
       false},
      {"as written", WRITTEN, writtenAdded, WRITTEN, true},
      {"on the key's line, over a comment",
       "programs: maze --root \\n\\\n# old \\n\\\n  qix --root\nmode: random\n",
       "programs: maze --root \\n\\\n# old \\n\\\n  qix --root \\n\\\n" + ours + " \\n\nmode: random\n",
       "programs: maze --root \\n\\\n# old \\n\\\n  qix --root \\n\nmode: random\n", false},
      // (found by the fuzzer: the backslash before the newline carries the
      // line on, whatever comes before it)
      {"its last line going on into the end", "programs: a\\\\\n", "programs: a\\\\\n \\n\\\n" + ours + " \\n\n",
       "programs: a\\\\\n \\n\n", false},
      // (found by the fuzzer: the "\n" that begins the last line follows
      // the backslash the line before ended with, once that line's own
      // backslash has carried it on: the saver before is not ended)
      {"its last line's newline escape taken by the line before", "programs: a\\\\\n\\n \n",
       "programs: a\\\\\n\\n  \\n\\\n" + ours + " \\n\n", "programs: a\\\\\n\\n  \\n\n", false},
      // (found by the fuzzer: the empty list goes on counting after ours)
      {"an empty list after another", "programs: maze\nprograms:\t\n", "programs: maze\nprograms:\t\\\n" + ours + " \\n\n",
       "programs: maze\nprograms:\t\n", false},
      {"ending in its newline", "programs: maze \\n\n", "programs: maze \\n\\\n" + ours + " \\n\n", "programs: maze \\n\n",
       false},
      {"empty", "programs:\nlock: False\n", "programs:\\\n" + ours + " \\n\nlock: False\n", "programs:\nlock: False\n",
       false},
  };
  for (const Case& c : cases) {
    const std::string added = AddXScreenSaverProgram(c.Before, ours);
    EXPECT_EQ(added, c.Added) << c.What;
    std::vector<std::string> expected = Listed(c.Before);
    expected.insert(c.OursFirst ? expected.begin() : expected.end(), entry);
    EXPECT_EQ(Listed(added), expected) << c.What;
    std::string removed = added;
    EXPECT_TRUE(RemoveXScreenSaverProgram(removed, "/s/LAKES.SCR --root")) << c.What;
    EXPECT_EQ(removed, c.Removed) << c.What;
    EXPECT_EQ(Listed(removed), Listed(c.Before)) << c.What;
  }
}

TEST(XScreenSaverProgramsTest, RemovingTakesOnlyLinesThatRunTheCommandItself) {
  std::string text = "programs:\t\\\n"
                     "  \"A\"  /s/A.SCR --root \\n\\\n"
                     "  \"A2\"  /s/A.SCR2 --root \\n\\\n"
                     "  \"B\"  /x/s/A.SCR --root \\n\\\n"
                     "  \"A\"  /s/A.SCR --root \\n\n";
  EXPECT_TRUE(RemoveXScreenSaverProgram(text, "/s/A.SCR --root"));
  EXPECT_EQ(text, "programs:\t\\\n"
                  "  \"A2\"  /s/A.SCR2 --root \\n\\\n"
                  "  \"B\"  /x/s/A.SCR --root \\n\n");
  EXPECT_FALSE(RemoveXScreenSaverProgram(text, "/s/A.SCR --root"));
}

TEST(XScreenSaverProgramsTest, NamesAndCommandsComeBackAsTheyWere) {
  const std::string line = XScreenSaverProgramLine("Say \"hi\"", "'/s/a\\b c' --root");
  const std::vector<XScreenSaverProgram> read = ReadXScreenSaverPrograms(AddXScreenSaverProgram("", line));
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0].Name, "Say 'hi'");
  EXPECT_EQ(read[0].Command, "'/s/a\\b c' --root");
  std::string text = AddXScreenSaverProgram("", line);
  EXPECT_TRUE(RemoveXScreenSaverProgram(text, "'/s/a\\b c' --root"));
  EXPECT_EQ(text, "");
}

}  // namespace
