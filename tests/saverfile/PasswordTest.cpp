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
}

TEST(StoredPasswordTest, EmptyAndOlderScrambledValues) {
  EXPECT_EQ(StoredPasswordValue(""), "");
  EXPECT_TRUE(PasswordMatches("", ""));
  EXPECT_FALSE(PasswordMatches("", "x"));

  const std::string older = ScramblePassword("Harbour");
  EXPECT_FALSE(IsPasswordHash(older));
  EXPECT_TRUE(PasswordMatches(older, "HARBOUR"));
  EXPECT_FALSE(PasswordMatches(older, "HARBOR"));

  EXPECT_FALSE(IsPasswordHash("$y$not a hash"));
  EXPECT_FALSE(PasswordMatches("$y$not a hash", "x"));
}

// A stored value no typed password can match would lock the user out: it
// is no password at all. A whole hash, and an older scrambled text that
// some password scrambles to, are kept.
TEST(StoredPasswordTest, OnlyAValueSomePasswordMatchesIsKept) {
  const std::string hash = StoredPasswordValue("Lake");
  const std::string setting = hash.substr(0, hash.rfind('$'));
  const std::string salt = setting.substr(setting.rfind('$') + 1);
  const std::string parameters = setting.substr(0, setting.rfind('$'));
  const struct {
    const char* Name;
    std::string Value;
    bool Kept;
  } cases[] = {
      {"empty", "", true},
      {"hash", hash, true},
      {"older scramble", ScramblePassword("Harbour"), true},
      {"older scramble of 40", ScramblePassword(std::string(40, 'k')), true},
      {"older scramble of an accented password", ScramblePassword("caf\xE9"), true},
      {"hash cut by one", hash.substr(0, hash.size() - 1), false},
      {"hash cut to its setting", setting, false},
      {"hash with a longer tail", hash + "AAAA", false},
      {"salt that does not decode", parameters + "$" + salt.substr(1) + hash.substr(hash.rfind('$')), false},
      {"parameters crypt does not make", "$y$jzT$" + salt + hash.substr(hash.rfind('$')), false},
      {"sha512-crypt", "$6$saltsalt$qFmFH.bQmmtXzyBY0s9v7Oicd2z4XSIecDzlB5KiA2/jctKu9YterLp8wwnSq.qc.eoxqOmSuNw2xHvjdg/0", false},
      {"bcrypt", "$2b$10$abcdefghijklmnopqrstuuSQrAAZpVkfOw7LTY09ZSDzBZ9x1rJrPi", false},
      {"garbage", "garbage", false},
      {"control bytes", "\x01\x02", false},
      {"41 characters", ScramblePassword(std::string(41, 'k')), false},
      {"300 characters", std::string(300, 'Q'), false},
  };
  for (const auto& c : cases) {
    const std::optional<std::string> kept = StoredPasswordFromProfile(c.Value);
    EXPECT_EQ(kept.has_value(), c.Kept) << c.Name;
    if (kept) {
      EXPECT_EQ(*kept, c.Value) << c.Name;
    }
  }
}

}  // namespace
