/*
 * Builds program files byte by byte and checks how ReadImageTrailer finds the list behind them and
 * what the list's offsets mean. The recorded offset is tried first, then a scan for LF and byte 1;
 * the lines that follow fill TheImageList from place 1. Path and offset go in through
 * TheStartupValues, so both have to be set before the read. The later tests use the offsets:
 * TrailerLine writes them, ParseCurrentEntry reads them and StoredDataEnd tells where a stored
 * file ends.
 */
#include "saverfile/ImageTrailer.h"
#include "saverfile/ParseEntry.h"
#include "tests/saverfile/RecordsFixture.h"
#include "tests/saverfile/TinyElf.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

// Takes a by value and appends to that copy, so MARKER and the other operands stay unchanged.
Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

const Bytes MARKER = {0x0D, 0x0A, 0x01};

Bytes Filler(std::size_t n) { return Bytes(n, 'x'); }

Bytes Lines(int count) {
  Bytes bytes;
  for (int i = 1; i <= count; ++i) bytes = bytes + Text("/p/" + std::to_string(i) + ".bmp,0,0,0,1,1,FloatingLocation=0\r\n");
  return bytes;
}

struct TrailerCase {
  const char* Name;
  Bytes File;
  std::int32_t TrailerOffset;
  std::vector<std::string> Expected;
};

void PrintTo(const TrailerCase& c, std::ostream* os) { *os << c.Name; }

// The last case step by step: at 201 there is no full marker, so the scan starts at 101 and finds
// LF and 1 at 150. Reading from 152 gives "odd"; its LF is skipped, and the 43 fillers up to the
// CR at 200 form the second line.
std::vector<TrailerCase> TrailerCases() {
  const std::string longLine(300, 'L');
  return {
      {"AtItsOffset", Filler(200) + MARKER + Text("a,1\r\nb,2\r\n"), 200, {"a,1", "b,2"}},
      {"NoMarker", Filler(200) + Text("a,1\r\nb,2\r\n"), 200, {}},
      {"LastLineWithoutCr", Filler(200) + MARKER + Text("a,1\r\nb,2"), 200, {"a,1"}},
      {"CrAtTheVeryEnd", Filler(200) + MARKER + Text("a,1\r"), 200, {"a,1"}},
      {"EmptyTrailer", Filler(200) + MARKER, 200, {}},
      {"LineCutTo255", Filler(200) + MARKER + Text(longLine + "\r\nb\r\n"), 200, {longLine.substr(0, 255), "b"}},
      // The scan starts 100 bytes before the recorded offset.
      {"MarkerWithinTheScan", Filler(200) + MARKER + Text("a\r\n"), 260, {"a"}},
      {"MarkerBeforeTheScan", Filler(50) + MARKER + Filler(250) + Text("a\r\n"), 300, {}},
      // Offsets below 100 scan from the file's start; none seeks before it.
      {"OffsetBelow100", Filler(40) + MARKER + Text("a\r\n"), 40, {"a"}},
      {"NegativeOffset", Filler(10) + MARKER + Text("a\r\n"), -5, {"a"}},
      {"OffsetBeyondTheFile", Filler(200) + MARKER + Text("a\r\n"), 100000, {}},
      // A stored file whose last bytes hold LF and byte 1: the marker at
      // the recorded offset wins over the scan's first find.
      {"FalseMarkerInStoredData", Filler(150) + Bytes{0x0A, 0x01} + Filler(48) + MARKER + Text("a\r\n"), 200, {"a"}},
      // Without a marker at the offset the scan's first LF and 1 counts,
      // and every CR after it ends a line.
      {"ScanTakesTheFirstLfAndOne", Filler(150) + Bytes{0x0A, 0x01} + Text("odd\r\n") + Filler(43) + MARKER,
       201, {"odd", std::string(43, 'x')}},
  };
}

// WithParamInterface instead of TestWithParam, because RecordsFixture already brings in
// ::testing::Test and a second copy of that base would be ambiguous.
class ReadImageTrailerTest : public testsupport::RecordsFixture,
                             public ::testing::WithParamInterface<TrailerCase> {
 protected:
  testsupport::TempDir dir_;
};

TEST_P(ReadImageTrailerTest, ReadsTheCompleteLines) {
  const TrailerCase& c = GetParam();
  TheStartupValues.ProgramPath = dir_.File("saver.scr");
  testsupport::WriteBytes(TheStartupValues.ProgramPath, c.File);
  TheStartupValues.TrailerOffset = c.TrailerOffset;
  // Leftovers that the read must replace, even when it finds no line.
  TheImageList.Count = 7;
  TheImageList.Current = 4;
  ReadImageTrailer();
  ASSERT_EQ(TheImageList.Count, static_cast<std::int16_t>(c.Expected.size()));
  EXPECT_EQ(TheImageList.Current, 1);
  for (std::size_t i = 0; i < c.Expected.size(); ++i) EXPECT_EQ(TheImageList.Entries[i + 1], c.Expected[i]) << i + 1;
}

// GoogleTest wants these names unique and made of letters, digits and underscores, so a new Name
// has to follow that.
INSTANTIATE_TEST_SUITE_P(Cases, ReadImageTrailerTest, ::testing::ValuesIn(TrailerCases()),
                         [](const auto& test) { return std::string(test.param.Name); });

class ImageTrailerTest : public testsupport::RecordsFixture {
 protected:
  testsupport::TempDir dir_;
};

TEST_F(ImageTrailerTest, TakesAtMost50Lines) {
  TheStartupValues.ProgramPath = dir_.File("saver.scr");
  // Of the 60 lines offered, the first 50 fill the list and the rest are ignored.
  testsupport::WriteBytes(TheStartupValues.ProgramPath, Filler(200) + MARKER + Lines(60));
  TheStartupValues.TrailerOffset = 200;
  ReadImageTrailer();
  EXPECT_EQ(TheImageList.Count, 50);
  EXPECT_EQ(TheImageList.Entries[50], "/p/50.bmp,0,0,0,1,1,FloatingLocation=0");
}

TEST_F(ImageTrailerTest, AnUnreadableOwnFileIsARunTimeError) {
  TheStartupValues.ProgramPath = dir_.File("missing.scr");
  TheStartupValues.TrailerOffset = 200;
  try {
    ReadImageTrailer();
    FAIL() << "no run-time error";
  } catch (const testsupport::RunTimeErrorThrown& error) {
    EXPECT_EQ(error.ErrorNumber, ENOENT);
  }
}

TEST_F(ImageTrailerTest, StoredDataEndIsTheNextLocationOrTheTrailer) {
  // The worked example of ten stored files, moved to follow the program
  // image of the test's ELF instead of one of 103936 bytes.
  const auto image = static_cast<std::int32_t>(testsupport::MakeTinyElf().ImageSize);
  // Puts the first stored file at the end of the program image: 103936 + shift = image. The other
  // offsets get the same shift, so the file sizes stay, such as 120650 - 103936 = 16714 for the
  // first.
  const std::int32_t shift = image - 103936;
  const std::int32_t locations[] = {103936, 120650, 165248, 247478, 270408,
                                    297822, 341676, 397030, 446784, 512118};
  const std::int32_t ends[] = {120650, 165248, 247478, 270408, 297822,
                               341676, 397030, 446784, 512118, 561172};
  TheImageList.Count = 10;
  for (int k = 1; k <= 10; ++k) {
    TheImageList.Entries[static_cast<std::size_t>(k)] =
        TrailerLine("/p/" + std::to_string(k) + ".bmp,0,0,0,1,1,Flip,Floating", locations[k - 1] + shift);
  }
  TheStartupValues.TrailerOffset = 561172 + shift;
  TheImageList.Current = 1;
  for (int k = 1; k <= 10; ++k) {
    ParseCurrentEntry();
    EXPECT_EQ(TheShowSettings.Location, locations[k - 1] + shift) << "entry " << k;
    // The parse has to come first: it moves Current to the next entry, whose Location is the end
    // asked for. After entry 10 Current has wrapped to 1, and the trailer's offset is the end
    // instead.
    EXPECT_EQ(StoredDataEnd(), ends[k - 1] + shift) << "entry " << k;
  }

  // An entry without "Location=" after the shown one reads as 0.
  TheImageList.Entries[3] = "/p/3.bmp,0,0,0,1,1,Flip,Floating";
  TheImageList.Current = 3;
  EXPECT_EQ(StoredDataEnd(), 0);
}

TEST(TrailerLineTest, KeepsTheOffsetWhole) {
  EXPECT_EQ(TrailerLine("/p/a.bmp,0,0,0,1,1,Flip,Floating", 103936), "/p/a.bmp,0,0,0,1,1,Flip,FloatingLocation=103936");
  // An entry copied from another saver's trailer brings its old offset.
  EXPECT_EQ(TrailerLine("/p/a.bmp,0,0,0,1,1,FloatingLocation=55", 0), "/p/a.bmp,0,0,0,1,1,FloatingLocation=0");
  // A CR ends a line in the trailer, so one inside an entry has to be taken out.
  EXPECT_EQ(TrailerLine("/p/a\r.bmp,0", 7), "/p/a.bmp,0Location=7");
  // "Location=2147483647" takes 19 characters, so the entry is cut to 236 to keep the number whole
  // within 255.
  const std::string line = TrailerLine(std::string(255, 'e'), 2147483647);
  EXPECT_EQ(line.size(), 255u);
  EXPECT_EQ(line.substr(line.size() - 19), "Location=2147483647");
}

}  // namespace
