/*
 * Checks the UTF-8 helpers on well-formed and broken text. Walk steps through a string in both
 * directions and is the common yardstick for decoding, stepping and counting; the other tests
 * cover cutting, encoding and repair. One rule runs through the expected values: a byte that
 * belongs to no valid sequence is a character of its own, one byte long.
 */
#include "platform/kernel/Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every character of text as its code point and byte length, walking
// forwards with Next and backwards with Previous: both walks must agree.
std::vector<std::pair<char32_t, int>> Walk(const std::string& text) {
  std::vector<std::pair<char32_t, int>> forward;
  std::vector<std::size_t> starts;
  for (std::size_t at = 0; at < text.size(); at = utf8::Next(text, at)) {
    const utf8::Decoded d = utf8::DecodeAt(text, at);
    forward.emplace_back(d.Code, d.Length);
    starts.push_back(at);
  }
  std::vector<std::size_t> backward;
  for (std::size_t at = text.size(); at > 0;) {
    // Previous gets the position just past a character and gives the one where it starts.
    // Inserting at the front puts the starts in ascending order, to compare with the forward walk.
    at = utf8::Previous(text, at);
    backward.insert(backward.begin(), at);
  }
  EXPECT_EQ(starts, backward) << "backward walk of " << testing::PrintToString(text);
  EXPECT_EQ(utf8::Count(text), forward.size());
  return forward;
}

struct WalkCase {
  const char* Name;
  std::string Text;
  std::vector<std::pair<char32_t, int>> Characters;
};

TEST(Utf8Test, WalksWellFormedAndBrokenTextByCharacters) {
  const char32_t R = utf8::REPLACEMENT;
  // A broken sequence yields one replacement for each of its bytes, not one for the whole: E2 80
  // before an x gives two, and the walk picks up again at the x.
  const std::vector<WalkCase> cases = {
      {"ascii", "Ab", {{'A', 1}, {'b', 1}}},
      {"two-byte", "K\xC3\xBC", {{'K', 1}, {0xFC, 2}}},
      {"three-byte", "\xE2\x80\x93", {{0x2013, 3}}},
      {"four-byte", "\xF0\x9F\x98\x80", {{0x1F600, 4}}},
      {"stray continuation", "a\x80" "b", {{'a', 1}, {R, 1}, {'b', 1}}},
      {"cut sequence", "\xC3", {{R, 1}}},
      {"cut before ascii", "\xE2\x80" "x", {{R, 1}, {R, 1}, {'x', 1}}},
      {"overlong", "\xC0\xAF", {{R, 1}, {R, 1}}},
      {"overlong three", "\xE0\x80\xAF", {{R, 1}, {R, 1}, {R, 1}}},
      {"surrogate", "\xED\xA0\x80", {{R, 1}, {R, 1}, {R, 1}}},
      {"past U+10FFFF", "\xF4\x90\x80\x80", {{R, 1}, {R, 1}, {R, 1}, {R, 1}}},
      {"Latin-1 byte", "Caf\xE9", {{'C', 1}, {'a', 1}, {'f', 1}, {R, 1}}},
      {"character after extra continuation", "\xC3\xA9\xA9", {{0xE9, 2}, {R, 1}}},
      {"real replacement character", "\xEF\xBF\xBD", {{R, 3}}},
  };
  for (const WalkCase& c : cases) {
    EXPECT_EQ(Walk(c.Text), c.Characters) << c.Name;
  }
  EXPECT_TRUE(utf8::IsValid("Ferien K\xC3\xBCste \xE2\x80\x93 M\xC3\xB6we"));
  // An encoded U+FFFD is valid although it decodes to REPLACEMENT: its length is 3, where a broken
  // byte has length 1. The code alone does not tell the two apart.
  EXPECT_TRUE(utf8::IsValid("\xEF\xBF\xBD"));
  EXPECT_FALSE(utf8::IsValid("Caf\xE9"));
  EXPECT_FALSE(utf8::IsValid("\xC3"));
}

TEST(Utf8Test, CutsNeverSplitACharacter) {
  const std::string text = "gro\xC3\x9F \xE2\x82\xAC";  // "groß €": 3 + 2 + 1 + 3 bytes
  const struct {
    std::size_t Limit;
    const char* Expected;
  } byBytes[] = {{0, ""}, {3, "gro"}, {4, "gro"}, {5, "gro\xC3\x9F"}, {6, "gro\xC3\x9F "},
                 {7, "gro\xC3\x9F "}, {8, "gro\xC3\x9F "}, {9, "gro\xC3\x9F \xE2\x82\xAC"},
                 {50, "gro\xC3\x9F \xE2\x82\xAC"}};
  // The sharp s fills bytes 3 and 4, so a limit of 4 falls inside it and cuts back to 3. The euro
  // sign fills bytes 6 to 8, so limits 7 and 8 both give 6 bytes.
  for (const auto& c : byBytes) {
    EXPECT_EQ(utf8::CutToBytes(text, c.Limit), c.Expected) << c.Limit;
  }
  EXPECT_EQ(utf8::CutToCharacters(text, 4), "gro\xC3\x9F");
  EXPECT_EQ(utf8::CutToCharacters(text, 6), text);
  // A byte that is not UTF-8 is one character and may be cut after.
  EXPECT_EQ(utf8::CutToBytes("ab\xFF\xC3\xA9", 4), "ab\xFF");
}

TEST(Utf8Test, EncodesCodePointsAndReplacesWhatIsNone) {
  EXPECT_EQ(utf8::Encode('a'), "a");
  EXPECT_EQ(utf8::Encode(0xFC), "\xC3\xBC");
  EXPECT_EQ(utf8::Encode(0x20AC), "\xE2\x82\xAC");
  EXPECT_EQ(utf8::Encode(0x1F600), "\xF0\x9F\x98\x80");
  EXPECT_EQ(utf8::Encode(0xD800), "\xEF\xBF\xBD");
  EXPECT_EQ(utf8::Encode(0x110000), "\xEF\xBF\xBD");
  // The values on both sides of each change in length: 0x7F takes one byte and 0x80 two, 0x7FF two
  // and 0x800 three, 0xFFFF three and 0x10000 four. The last is the highest code point.
  for (char32_t c : {char32_t{0x7F}, char32_t{0x80}, char32_t{0x7FF}, char32_t{0x800},
                     char32_t{0xFFFF}, char32_t{0x10000}, char32_t{0x10FFFF}}) {
    const std::string bytes = utf8::Encode(c);
    EXPECT_EQ(utf8::DecodeAt(bytes, 0).Code, c);
    EXPECT_EQ(utf8::DecodeAt(bytes, 0).Length, static_cast<int>(bytes.size()));
  }
}

TEST(Utf8Test, DropsACutEndAndRepairsWhatIsNotUtf8) {
  const struct {
    const char* Text;
    const char* WithoutCutEnd;
    const char* Repaired;
  } cases[] = {
      {"Summer holiday at the seaside \xC3", "Summer holiday at the seaside ",
       "Summer holiday at the seaside \xEF\xBF\xBD"},
      {"ab\xE2\x82", "ab", "ab\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"ab\xE2\x82\xAC", "ab\xE2\x82\xAC", "ab\xE2\x82\xAC"},
      {"ab\xF0\x9F\x98", "ab", "ab\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"Caf\xE9", "Caf", "Caf\xEF\xBF\xBD"},  // a lone lead byte at the end looks cut
      {"Caf\xE9!", "Caf\xE9!", "Caf\xEF\xBF\xBD!"},
      {"a\x80", "a\x80", "a\xEF\xBF\xBD"},
      {"", "", ""},
  };
  // WithoutCutEnd drops only an unfinished sequence at the very end and keeps other broken bytes,
  // while Repaired replaces each broken byte wherever it stands.
  for (const auto& c : cases) {
    EXPECT_EQ(utf8::WithoutCutEnd(c.Text), c.WithoutCutEnd) << c.Text;
    EXPECT_EQ(utf8::Repaired(c.Text), c.Repaired) << c.Text;
    EXPECT_TRUE(utf8::IsValid(utf8::Repaired(c.Text)));
  }
}

}  // namespace
