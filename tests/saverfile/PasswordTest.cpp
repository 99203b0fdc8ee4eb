// The password's scramble and its stored form.
#include "saverfile/Password.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

TEST(ScramblePasswordTest, WorkedExamples) {
  struct Case {
    std::string Typed;
    std::string Scrambled;
  };
  const Case cases[] = {
      {"", ""},
      // One character: the forward pass only. 'A' ^ 1 (the length) is '@',
      // then ^ 0x2A is 'j'.
      {"A", "j"},
      {"a", "j"},
      // 'A','B' forward: 'i', '('; backward: '(' ^ 2 is '*', whose ^ 0x2A
      // would be NUL and is refused, so it stays; then 'i' ^ 2 ^ 0 ^ '*' is 'A'.
      {"AB", "A*"},
  };
  for (const Case& c : cases) EXPECT_EQ(ScramblePassword(c.Typed), c.Scrambled) << c.Typed;
}

TEST(ScramblePasswordTest, KeepsTheLengthIgnoresLetterCaseAndNeverMakesAnExcludedByte) {
  EXPECT_EQ(ScramblePassword("Secret7"), ScramblePassword("sECRET7"));
  // Only a to z are letters to it: an accented capital is another byte.
  EXPECT_NE(ScramblePassword("caf\xE9"), ScramblePassword("CAF\xC9"));

  std::mt19937 random(5);
  for (int round = 0; round < 2000; ++round) {
    std::string typed(1 + random() % 40, ' ');
    for (char& c : typed) {
      do {
        c = static_cast<char>(random() % 256);
      } while (IsExcludedPasswordByte(static_cast<std::uint8_t>(c)));
    }
    const std::string scrambled = ScramblePassword(typed);
    ASSERT_EQ(scrambled.size(), typed.size());
    for (char c : scrambled) ASSERT_FALSE(IsExcludedPasswordByte(static_cast<std::uint8_t>(c))) << typed;
  }
}

TEST(StoredPasswordTest, AHashOfTheScrambleIsStoredAndChecked) {
  const std::string stored = StoredPasswordValue("Lake");
  ASSERT_TRUE(IsPasswordHash(stored)) << stored;
  EXPECT_EQ(stored.find(ScramblePassword("Lake")), std::string::npos);
  for (char c : stored) EXPECT_FALSE(IsExcludedPasswordByte(static_cast<std::uint8_t>(c))) << stored;
  EXPECT_NE(StoredPasswordValue("Lake"), stored) << "each hash has its own salt";

  EXPECT_TRUE(PasswordMatches(stored, "lake"));
  EXPECT_TRUE(PasswordMatches(stored, "LAKE"));
  EXPECT_FALSE(PasswordMatches(stored, "lakes"));
  EXPECT_FALSE(PasswordMatches(stored, ""));
  EXPECT_EQ(StoredPasswordFromProfile(stored), stored) << "a hash is kept whole";
}

TEST(StoredPasswordTest, EmptyAndOlderScrambledValues) {
  EXPECT_EQ(StoredPasswordValue(""), "");
  EXPECT_TRUE(PasswordMatches("", ""));
  EXPECT_FALSE(PasswordMatches("", "x"));

  const std::string older = ScramblePassword("Harbour");
  EXPECT_FALSE(IsPasswordHash(older));
  EXPECT_TRUE(PasswordMatches(older, "HARBOUR"));
  EXPECT_FALSE(PasswordMatches(older, "HARBOR"));

  const std::string longer(50, 'Q');
  EXPECT_EQ(StoredPasswordFromProfile(longer), std::string(40, 'Q'));
  EXPECT_FALSE(IsPasswordHash("$y$not a hash"));
  EXPECT_FALSE(PasswordMatches("$y$not a hash", "x"));
}

}  // namespace
