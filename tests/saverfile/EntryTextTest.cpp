/*
 * Checks the text form of a list entry in both directions: reading numbered fields, the path and
 * the stored location out of it, and writing it from a ShowSettings. An entry is the path, three
 * colour numbers, seconds and delay, then option words, separated by commas. Two parameterized
 * suites feed their cases to one test body each, and SettingsWith turns a case's bits into the
 * settings that ComposeEntryText writes.
 */
#include "saverfile/ComposeEntry.h"
#include "saverfile/EntryText.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// N counts from 1, the first field after the path; field 0 reads as 0, as a missing field does.
struct FieldCase {
  const char* Entry;
  int N;
  std::int16_t Expected;
};

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stay in the namespace of
// FieldCase.
void PrintTo(const FieldCase& c, std::ostream* os) { *os << "field " << c.N << " of " << c.Entry; }

class EntryFieldTest : public ::testing::TestWithParam<FieldCase> {};

TEST_P(EntryFieldTest, ReadsTheNumberOfTheField) {
  const FieldCase& c = GetParam();
  EXPECT_EQ(EntryField(c.Entry, c.N), c.Expected) << "entry \"" << c.Entry << "\" field " << c.N;
}

// A value outside 16 bits keeps its low 16 bits: 70000 - 65536 = 4464, and -32769 + 65536 = 32767.
// In ",1,2" the first comma that counts is the one after the 1, so field 1 is 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, EntryFieldTest,
    ::testing::Values(
        FieldCase{"a.bmp,1,2,3,4,5", 1, 1}, FieldCase{"a.bmp,1,2,3,4,5", 4, 4},
        FieldCase{"a.bmp,1,2,3,4,5,Flip", 5, 5},
        // The first character is never taken as a comma.
        FieldCase{",1,2", 1, 2}, FieldCase{",1,2", 2, 0},
        FieldCase{"a, 12,x", 1, 12},    // leading blanks
        FieldCase{"a,12 ,x", 1, 0},     // a trailing blank makes it no number
        FieldCase{"a,,3", 1, 0},        // empty
        FieldCase{"a,1x", 1, 0}, FieldCase{"a,-7", 1, -7}, FieldCase{"a,+7", 1, 7},
        FieldCase{"a,-", 1, 0},
        FieldCase{"a,1", 2, 0},         // the entry ends first
        FieldCase{"nocomma", 1, 0}, FieldCase{"a,1", 0, 0},
        // A delay not closed by a comma takes the trailer's Location with it.
        FieldCase{"a,0,0,0,10,10Location=5", 5, 0},
        // Out of the 16-bit range: the value wraps as a 16-bit store would.
        FieldCase{"a,32767", 1, 32767}, FieldCase{"a,65535", 1, -1}, FieldCase{"a,70000", 1, 4464},
        FieldCase{"a,-32769", 1, 32767},
        // The wrap holds for numbers beyond 64 bits too: this one is 57209 mod 2^16.
        FieldCase{"a,1234567890123456789012345", 1, -8327}));

TEST(EntryPathTest, IsTheTextBeforeTheFirstComma) {
  EXPECT_EQ(EntryPath("/p/a.bmp,1,2"), "/p/a.bmp");
  EXPECT_EQ(EntryPath("/p/a.bmp"), "");
  EXPECT_EQ(EntryPath(",1"), "");
}

// What follows the first "Location=" must be one number to its end: "7Location=9" is none and
// gives 0, and so does 2^32, which does not fit 32 bits.
TEST(EntryLocationTest, ReadsTheWholeNumberAfterTheFirstLocation) {
  EXPECT_EQ(EntryLocation("a,0,0,0,1,1,FloatingLocation=103936"), 103936);
  EXPECT_EQ(EntryLocation("a,0,0,0,1,1,FloatingLocation=7Location=9"), 0);
  EXPECT_EQ(EntryLocation("a,0,0,0,1,1,FloatingLocation=abc"), 0);
  EXPECT_EQ(EntryLocation("a,0,0,0,1,1,FloatingLocation="), 0);
  EXPECT_EQ(EntryLocation("a,0,0,0,1,1,FloatingLocation=4294967296"), 0);
  EXPECT_EQ(EntryLocation("a,0,0,0,1,1,Floating"), 0);
}

TEST(TextOperationsTest, ChangeOnlyWhatTheyName) {
  EXPECT_EQ(IntToText(-32768), "-32768");
  EXPECT_EQ(IntToText(0), "0");
  EXPECT_EQ(RemoveBlanks(" My New Saver.SCR "), "MyNewSaver.SCR");
  // The byte E4 is outside ASCII and must stay as it is. The '-' after it also ends the hex
  // escape, which would swallow a hex digit.
  std::string path = "/home/Dir/\xE4-z.scr";
  UpperCaseText(path);
  EXPECT_EQ(path, "/HOME/DIR/\xE4-Z.SCR");
  EXPECT_EQ(CutToEntryLimit(std::string(300, 'x')).size(), 255u);
}

struct ComposeCase {
  unsigned Flags;  // bit i: option i in the written order
  const char* Expected;
};

void PrintTo(const ComposeCase& c, std::ostream* os) { *os << c.Expected; }

ShowSettings SettingsWith(unsigned flags) {
  ShowSettings s;
  s.ImagePath = "/p/a.bmp";
  s.BackColor = {0, 0, 0};
  s.Seconds = 1;
  s.DelayMs = 1;
  // Same order as the words in the written entry, so bit 0 is Flip and bit 8 DropOut: 0x00A sets
  // Twirl and Floating.
  bool* options[] = {&s.Flip, &s.Twirl, &s.Invert, &s.Floating, &s.Centered,
                     &s.LeftRight, &s.FadeOut, &s.Wipe, &s.DropOut};
  for (unsigned i = 0; i < 9; ++i) *options[i] = (flags >> i) & 1;
  return s;
}

class ComposeEntryTest : public ::testing::TestWithParam<ComposeCase> {};

TEST_P(ComposeEntryTest, WritesTheOptionWordsWithTheirCommas) {
  EXPECT_EQ(ComposeEntryText(SettingsWith(GetParam().Flags)), GetParam().Expected);
}

// With Flip off and a later option on, an empty field follows the delay, as in "1,1,,Twirl". With
// no option the text ends at the delay.
INSTANTIATE_TEST_SUITE_P(
    Cases, ComposeEntryTest,
    ::testing::Values(ComposeCase{0x009, "/p/a.bmp,0,0,0,1,1,Flip,Floating"},
                      ComposeCase{0x00A, "/p/a.bmp,0,0,0,1,1,,Twirl,Floating"},
                      ComposeCase{0x1FF,
                                  "/p/a.bmp,0,0,0,1,1,Flip,Twirl,Invert,Floating,Centered,Left-Right,"
                                  "FadeOut,Wipe,DropOut"},
                      ComposeCase{0x000, "/p/a.bmp,0,0,0,1,1"}));

TEST(ComposeEntryTest, WritesSignedNumbersAndCutsTo255) {
  ShowSettings s = SettingsWith(0);
  s.BackColor = {255, -1, 7};
  s.Seconds = -32768;
  s.DelayMs = 500;
  EXPECT_EQ(ComposeEntryText(s), "/p/a.bmp,255,-1,7,-32768,500");
  // The path alone passes the limit, so the cut drops the numbers and their commas too.
  s.ImagePath = std::string(300, 'p');
  EXPECT_EQ(ComposeEntryText(s), std::string(255, 'p'));
}

}  // namespace
