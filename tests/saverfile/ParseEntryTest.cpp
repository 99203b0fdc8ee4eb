/*
 * Checks how an entry's text becomes ShowSettings and how the show moves through the list.
 * ParseCurrentEntry reads the entry at TheImageList.Current into TheShowSettings and then moves
 * Current on, so repeated calls walk the list and wrap. ParseEntry does the reading alone and
 * returns a value. Movie entries keep part of the previous settings, which makes the order of
 * calls matter. FlagBits packs the options into one number so that a single comparison covers
 * them.
 */
#include "saverfile/ComposeEntry.h"
#include "saverfile/ParseEntry.h"
#include "tests/saverfile/RecordsFixture.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

using testsupport::RecordsFixture;

// The nine option flags as bits, in the order they are written.
unsigned FlagBits(const ShowSettings& s) {
  // This order fixes the value of each bit and has to match the constants below and the options
  // array in the round-trip test: Flip with Floating gives 1 + 8 = 9.
  const bool flags[] = {s.Flip, s.Twirl, s.Invert, s.Floating, s.Centered,
                        s.LeftRight, s.FadeOut, s.Wipe, s.DropOut};
  unsigned bits = 0;
  unsigned bit = 1;
  for (const bool on : flags) {
    if (on) bits |= bit;
    bit <<= 1;
  }
  return bits;
}

constexpr unsigned FLIP = 1, TWIRL = 2, INVERT = 4, FLOATING = 8, CENTERED = 16, LEFT_RIGHT = 32,
                   FADE_OUT = 64, WIPE = 128, DROP_OUT = 256;

// The settings expected from one entry; a field that is absent or no number is expected as 0.
struct ParseCase {
  const char* Name;
  const char* Entry;
  const char* Path;
  std::int16_t Red, Green, Blue, Seconds, DelayMs;
  unsigned Flags;
  std::int32_t Location;
};

void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.Entry; }

class ParseImageEntryTest : public RecordsFixture, public ::testing::WithParamInterface<ParseCase> {};

TEST_P(ParseImageEntryTest, FillsTheSettings) {
  const ParseCase& c = GetParam();
  SetEntries({c.Entry});
  TheImageList.Current = 1;
  ParseCurrentEntry();
  const ShowSettings& s = TheShowSettings;
  EXPECT_EQ(s.ImagePath, c.Path);
  EXPECT_EQ(s.BackColor.Red, c.Red);
  EXPECT_EQ(s.BackColor.Green, c.Green);
  EXPECT_EQ(s.BackColor.Blue, c.Blue);
  EXPECT_EQ(s.Seconds, c.Seconds);
  EXPECT_EQ(s.DelayMs, c.DelayMs);
  EXPECT_EQ(FlagBits(s), c.Flags);
  EXPECT_EQ(s.Location, c.Location);
  EXPECT_FALSE(s.IsMovie);
}

// Option words are found as plain substrings, so "DropOutLocation=512118" sets DropOut and still
// yields the location. "/Wipe/a.bmp" turns on Wipe through its folder, while lower-case "flip"
// sets nothing. In the last case "x" gives 0 seconds without disturbing the delay of 5 behind it.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseImageEntryTest,
    ::testing::Values(
        ParseCase{"Full", "/p/a.bmp,1,2,3,4,5,Flip,Floating", "/p/a.bmp", 1, 2, 3, 4, 5, FLIP | FLOATING, 0},
        ParseCase{"NoComma", "/p/a.bmp", "", 0, 0, 0, 0, 0, 0, 0},
        // Flip off: the empty field between the delay and the words is harmless.
        ParseCase{"TwoCommas", "/p/a.bmp,0,0,0,1,1,,Twirl,Floating", "/p/a.bmp", 0, 0, 0, 1, 1, TWIRL | FLOATING, 0},
        ParseCase{"AllWords",
                  "/p/a.bmp,0,0,0,1,1,Flip,Twirl,Invert,Left-Right,FadeOut,Wipe,DropOutLocation=512118",
                  "/p/a.bmp", 0, 0, 0, 1, 1,
                  FLIP | TWIRL | INVERT | LEFT_RIGHT | FADE_OUT | WIPE | DROP_OUT, 512118},
        // Words are found anywhere, path included, and case matters.
        ParseCase{"WordInPath", "/Wipe/a.bmp,0,0,0,1,1,flip,Centered", "/Wipe/a.bmp", 0, 0, 0, 1, 1, WIPE | CENTERED, 0},
        ParseCase{"LocationNotNumber", "/p/a.bmp,0,0,0,1,1,FloatingLocation=12ab", "/p/a.bmp", 0, 0, 0, 1, 1, FLOATING, 0},
        ParseCase{"StoredWithoutFiles", "/p/a.bmp,0,0,0,1,1,FloatingLocation=0", "/p/a.bmp", 0, 0, 0, 1, 1, FLOATING, 0},
        ParseCase{"BlanksAndSigns", "/p/a.bmp, 7,-1,+2,x,5,Floating", "/p/a.bmp", 7, -1, 2, 0, 5, FLOATING, 0}),
    [](const auto& test) { return std::string(test.param.Name); });

class ParseEntryTest : public RecordsFixture {};

TEST_F(ParseEntryTest, MovieAfterImageKeepsDelayAndOptions) {
  // The movie's own delay of 3 and its Twirl must not take effect: 500, Flip and Centered stay
  // from the image before it. Path, colours and seconds do come from the movie entry.
  SetEntries({"/p/a.bmp,0,0,0,1,500,Flip,Centered", "/p/Clip.Avi,9,8,7,30,3,Twirl", "/p/b.bmp,0,0,0,1,1,Wipe"});
  TheImageList.Current = 1;
  ParseCurrentEntry();
  ParseCurrentEntry();
  const ShowSettings& s = TheShowSettings;
  EXPECT_TRUE(s.IsMovie);
  EXPECT_TRUE(IsMovieEntry());
  EXPECT_EQ(s.ImagePath, "/p/Clip.Avi");
  EXPECT_EQ(s.BackColor.Red, 9);
  EXPECT_EQ(s.Seconds, 30);
  EXPECT_EQ(s.DelayMs, 500);
  EXPECT_EQ(FlagBits(s), FLIP | CENTERED);

  // The next image entry sets everything again.
  ParseCurrentEntry();
  EXPECT_FALSE(s.IsMovie);
  EXPECT_EQ(s.DelayMs, 1);
  EXPECT_EQ(FlagBits(s), WIPE);
}

// The value form reads any entry without touching the show's records: the
// photo prefetch reads the next entry while the current one shows.
TEST_F(ParseEntryTest, ValueFormLeavesTheShowsRecordsAlone) {
  SetEntries({"/p/a.bmp,0,0,0,1,500,Flip,Centered", "/p/Clip.Avi,9,8,7,30,3,Twirl"});
  TheImageList.Current = 2;
  TheShowSettings.ImagePath = "/p/shown.bmp";
  // Supplies what a movie entry does not set. Its delay differs from those in both entries, so a
  // result of 77 can only come from here.
  ShowSettings before;
  before.DelayMs = 77;
  before.Wipe = true;
  before.UseBuiltInImage = true;
  const ShowSettings movie = ParseEntry(TheImageList, 2, before);
  EXPECT_EQ(TheImageList.Current, 2);
  EXPECT_EQ(TheShowSettings.ImagePath, "/p/shown.bmp");
  EXPECT_TRUE(movie.IsMovie);
  EXPECT_EQ(movie.ImagePath, "/p/Clip.Avi");
  EXPECT_EQ(movie.DelayMs, 77);
  EXPECT_TRUE(movie.Wipe);
  EXPECT_TRUE(movie.UseBuiltInImage);
  EXPECT_EQ(NextEntryIndex(TheImageList, 2), 1);
  EXPECT_EQ(NextEntryIndex(TheImageList, 1), 2);
}

TEST_F(ParseEntryTest, AviAnywhereOrTodaysContainersAtTheEndMakeAMovie) {
  const struct {
    const char* Path;
    bool Movie;
    // What ContainerEnding returns, in the path's own letter case. It is empty for .avi, which
    // IsMovieEntry also accepts in the middle of a path, as in the folder x.AVI.d.
    const char* Ending;
  } cases[] = {
      {"/p/clip.avi", true, ""},        {"/p/x.AVI.d/pic.bmp", true, ""}, {"/p/clip.mp4", true, ".mp4"},
      {"/p/CLIP.MKV", true, ".MKV"},    {"/p/clip.WebM", true, ".WebM"}, {"/p/clip.mov", true, ".mov"},
      {"/p/clip.mp4.bmp", false, ""},   {"/p/clip.mp", false, ""},       {"/p/mov", false, ""},
      {"/p/photo.jpg", false, ""},
  };
  for (const auto& c : cases) {
    // IsMovieEntry takes no argument and looks at the path in TheShowSettings, so that has to be
    // set first.
    TheShowSettings.ImagePath = c.Path;
    EXPECT_EQ(IsMovieEntry(), c.Movie) << c.Path;
    EXPECT_EQ(ContainerEnding(c.Path), c.Ending) << c.Path;
  }
}

TEST_F(ParseEntryTest, CurrentMovesOnAndWrapsAfterTheLast) {
  SetEntries({"/p/1.bmp,0,0,0,1,1,Floating", "/p/2.bmp,0,0,0,1,1,Floating", "/p/3.bmp,0,0,0,1,1,Floating"});
  TheImageList.Current = 1;
  const char* expected[] = {"/p/1.bmp", "/p/2.bmp", "/p/3.bmp", "/p/1.bmp"};
  // Current after the parse: it names the entry to be read next, not the one shown.
  const std::int16_t next[] = {2, 3, 1, 2};
  for (int i = 0; i < 4; ++i) {
    ParseCurrentEntry();
    EXPECT_EQ(TheShowSettings.ImagePath, expected[i]);
    EXPECT_EQ(TheImageList.Current, next[i]);
  }

  SetEntries({"/p/only.bmp,0,0,0,1,1,Floating"});
  TheImageList.Current = 1;
  ParseCurrentEntry();
  ParseCurrentEntry();
  EXPECT_EQ(TheShowSettings.ImagePath, "/p/only.bmp");
  EXPECT_EQ(TheImageList.Current, 1);
}

TEST_F(ParseEntryTest, CurrentOutsideTheListReadsAnEmptyEntry) {
  SetEntries({"/p/1.bmp,0,0,0,1,1,Floating"});
  // Positions below the first, just past the 50 places, and at the 16-bit maximum, where adding 1
  // would not fit. They read as an entry without text, and Current starts over at 1.
  for (const std::int16_t current : {std::int16_t{0}, std::int16_t{-3}, std::int16_t{51}, std::int16_t{32767}}) {
    TheImageList.Current = current;
    ParseCurrentEntry();
    EXPECT_EQ(TheShowSettings.ImagePath, "") << current;
    EXPECT_EQ(TheImageList.Current, 1) << current;
  }
}

TEST_F(ParseEntryTest, ComposedEntriesReadBackTheSameOptions) {
  ShowSettings written;
  written.ImagePath = "/p/a.bmp";
  written.BackColor = {12, 34, 56};
  written.Seconds = 7;
  written.DelayMs = -2;
  bool* options[] = {&written.Flip, &written.Twirl, &written.Invert, &written.Floating, &written.Centered,
                     &written.LeftRight, &written.FadeOut, &written.Wipe, &written.DropOut};
  // 2^9 = 512 covers every combination. Earlier options must not linger: going from 7 to 8 has to
  // clear Flip, Twirl and Invert as it sets Floating.
  for (unsigned bits = 0; bits < 512; ++bits) {
    for (unsigned i = 0; i < 9; ++i) *options[i] = (bits >> i) & 1;
    SetEntries({ComposeEntryText(written)});
    TheImageList.Current = 1;
    ParseCurrentEntry();
    ASSERT_EQ(FlagBits(TheShowSettings), bits) << ComposeEntryText(written);
    // With no option the delay is the last field, with no comma after it, and still has to read as
    // -2.
    ASSERT_EQ(TheShowSettings.DelayMs, -2) << ComposeEntryText(written);
  }
}

}  // namespace
