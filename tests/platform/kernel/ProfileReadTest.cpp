/*
 * Checks reading of profile (INI) files: which lines count as keys, how values are trimmed and
 * turned into numbers, and when the default is used. The two parameterised fixtures write the same
 * sample into the test's Windows directory before each case, and a bare file name is looked up
 * there. The remaining tests write their own small files to check buffer limits, missing files,
 * long lines and the choice of file.
 */
#include "platform/kernel/Profile.h"
#include "tests/platform/kernel/WindowsDirFixture.h"

#include <cstring>
#include <string>

namespace {

// Each line stands for one parsing rule, and the expected values below depend on its exact blanks,
// quotes and order. Image1 occurs in two sections to show that a lookup stays within its own.
constexpr const char* SAMPLE =
    "; settings written by hand\r\n"
    "[Screen Saver.Demo]\r\n"
    "Image1=c:\\pics\\a.bmp,0,0,0,5,10,Flip\r\n"
    "  spaced  =   padded value   \r\n"
    "quoted=\" keep inner blanks \"\r\n"
    "halfquoted=\"abc\r\n"
    "empty=\r\n"
    "dup=first\r\n"
    "dup=second\r\n"
    "bare line\r\n"
    ";hidden=1\r\n"
    "Num1=12abc\r\n"
    "Num2= 7\r\n"
    "Num3=-3\r\n"
    "Num4=abc\r\n"
    "Num5=\"15\"\r\n"
    "\r\n"
    "[other]\r\n"
    "Image1=other section\r\n"
    "[SCREENSAVER]\r\n"
    "Password=XYZ";  // no line end on the last line

// No value in the sample equals this text, so a key found empty can be told from a missing one.
constexpr const char* DEFAULT = "Not Found";

struct StringCase {
  const char* Section;
  const char* Key;
  const char* Expected;
};

class ProfileReadTest : public WindowsDirTest, public testing::WithParamInterface<StringCase> {
 protected:
  ProfileReadTest() { testsupport::WriteText(InWindowsDir("CONTROL.INI"), SAMPLE); }
};

TEST_P(ProfileReadTest, ReadsValueOrDefault) {
  const StringCase& c = GetParam();
  char buffer[144];
  const int length = GetPrivateProfileString(c.Section, c.Key, DEFAULT, buffer, sizeof buffer, "CONTROL.INI");
  EXPECT_STREQ(buffer, c.Expected);
  // The returned length leaves out the terminating null.
  EXPECT_EQ(length, static_cast<int>(std::strlen(c.Expected)));
}

// Names match in any letter case, and the first of two duplicates wins. A surrounding pair of
// quotes is removed while the blanks inside it stay; a lone opening quote is part of the value. A
// line without an equals sign is no key, and a commented line is not found even when asked for
// with its semicolon.
INSTANTIATE_TEST_SUITE_P(
    Sample, ProfileReadTest,
    testing::Values(StringCase{"Screen Saver.Demo", "Image1", "c:\\pics\\a.bmp,0,0,0,5,10,Flip"},
                    StringCase{"screen saver.DEMO", "IMAGE1", "c:\\pics\\a.bmp,0,0,0,5,10,Flip"},
                    StringCase{"Screen Saver.Demo", "spaced", "padded value"},
                    StringCase{"Screen Saver.Demo", "quoted", " keep inner blanks "},
                    StringCase{"Screen Saver.Demo", "halfquoted", "\"abc"},
                    StringCase{"Screen Saver.Demo", "empty", ""},
                    StringCase{"Screen Saver.Demo", "dup", "first"},
                    StringCase{"Screen Saver.Demo", "bare line", DEFAULT},
                    StringCase{"Screen Saver.Demo", ";hidden", DEFAULT},
                    StringCase{"Screen Saver.Demo", "missing", DEFAULT},
                    StringCase{"Screen Saver.Other", "Image1", DEFAULT},
                    StringCase{"other", "image1", "other section"},
                    StringCase{"ScreenSaver", "Password", "XYZ"}));

struct IntCase {
  const char* Key;
  UINT Expected;
};

class ProfileIntTest : public WindowsDirTest, public testing::WithParamInterface<IntCase> {
 protected:
  ProfileIntTest() { testsupport::WriteText(InWindowsDir("CONTROL.INI"), SAMPLE); }
};

TEST_P(ProfileIntTest, TakesLeadingDigits) {
  // The default of 42 is only for a key that isn't there: "abc" and an empty value are found and
  // give 0. The quotes around "15" are gone before the digits are read.
  EXPECT_EQ(GetPrivateProfileInt("Screen Saver.Demo", GetParam().Key, 42, "CONTROL.INI"), GetParam().Expected);
}

// A negative value comes back as the UINT that a caller casts to int, as
// on Windows.
INSTANTIATE_TEST_SUITE_P(Sample, ProfileIntTest,
                         testing::Values(IntCase{"Num1", 12u}, IntCase{"Num2", 7u},
                                         IntCase{"Num3", static_cast<UINT>(-3)}, IntCase{"Num4", 0u},
                                         IntCase{"Num5", 15u}, IntCase{"empty", 0u}, IntCase{"missing", 42u},
                                         IntCase{"bare line", 42u}));

class ProfileBufferTest : public WindowsDirTest {};

TEST_F(ProfileBufferTest, CopiesAtMostSizeMinusOneAndNoMore) {
  testsupport::WriteText(InWindowsDir("CONTROL.INI"), "[s]\nkey=abcdefgh\n");
  // The first pass cuts a value found in the file, with a null default; the second cuts the
  // default itself, since the key is missing. Both must obey the same limit.
  for (const char* defaultValue : {static_cast<const char*>(nullptr), "abcdefgh"}) {
    const char* key = defaultValue == nullptr ? "key" : "missing";
    char buffer[8];
    std::memset(buffer, '#', sizeof buffer);
    // A size of 5 gives "abcd" and a null at buffer[4], so the last three bytes keep their fill.
    EXPECT_EQ(GetPrivateProfileString("s", key, defaultValue, buffer, 5, "CONTROL.INI"), 4) << key;
    EXPECT_STREQ(buffer, "abcd");
    EXPECT_EQ(std::string(buffer + 5, 3), "###") << "wrote past the buffer";
    // A size of 1 has room for the terminator alone.
    EXPECT_EQ(GetPrivateProfileString("s", key, defaultValue, buffer, 1, "CONTROL.INI"), 0);
    EXPECT_STREQ(buffer, "");
  }
}

TEST_F(ProfileBufferTest, MissingFileGivesDefaults) {
  char buffer[16];
  EXPECT_EQ(GetPrivateProfileString("s", "k", "dflt", buffer, sizeof buffer, "NOFILE.INI"), 4);
  EXPECT_STREQ(buffer, "dflt");
  // A null default acts as an empty string.
  EXPECT_EQ(GetPrivateProfileString("s", "k", nullptr, buffer, sizeof buffer, "NOFILE.INI"), 0);
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(GetPrivateProfileInt("s", "k", -1, "NOFILE.INI"), static_cast<UINT>(-1));
}

TEST_F(ProfileBufferTest, ReadsLinesOfAnyLength) {
  // Both the comment and the value are thousands of bytes long, so a reader with a short line
  // buffer would break them up. The key after them shows that parsing continues at the right
  // place.
  const std::string longValue(5000, 'v');
  testsupport::WriteText(InWindowsDir("CONTROL.INI"),
                         "[s]\n; " + std::string(3000, 'c') + "\nlong=" + longValue + "\nafter=1\n");
  std::string buffer(6000, '\0');
  EXPECT_EQ(GetPrivateProfileString("s", "long", "", buffer.data(), 6000, "CONTROL.INI"), 5000);
  // The buffer is longer than the value; c_str() makes the comparison stop at the terminator.
  EXPECT_EQ(buffer.c_str(), longValue);
  EXPECT_EQ(GetPrivateProfileInt("s", "after", 0, "CONTROL.INI"), 1u);
}

TEST_F(ProfileBufferTest, NameWithSlashIsUsedAsGiven) {
  testsupport::TempDir elsewhere;
  // Both files hold the same key, so the value tells which one was read.
  testsupport::WriteText(elsewhere.File("my.ini"), "[s]\nk=there\n");
  testsupport::WriteText(InWindowsDir("my.ini"), "[s]\nk=windir\n");
  char buffer[16];
  GetPrivateProfileString("s", "k", "", buffer, sizeof buffer, elsewhere.File("my.ini").c_str());
  EXPECT_STREQ(buffer, "there");
  GetPrivateProfileString("s", "k", "", buffer, sizeof buffer, "my.ini");
  EXPECT_STREQ(buffer, "windir");
}

TEST_F(ProfileBufferTest, WinIniFunctionsUseWinIni) {
  EXPECT_TRUE(WriteProfileString("MCIAVI", "ZoomBy2", "1"));
  // Comparing the whole text also fixes the layout of a newly created file: a header, then the
  // key, with plain line feeds.
  EXPECT_EQ(testsupport::ReadText(InWindowsDir("WIN.INI")), "[MCIAVI]\nZoomBy2=1\n");
  EXPECT_EQ(GetProfileInt("mciavi", "zoomby2", 0), 1u);
  char buffer[8];
  EXPECT_EQ(GetProfileString("MCIAVI", "ZoomBy2", "", buffer, sizeof buffer), 1);
}

}  // namespace
