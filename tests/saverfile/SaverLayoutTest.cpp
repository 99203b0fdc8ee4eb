/*
 * Checks that the saver record is found in an ELF program, and that its description and stamp are
 * read and encoded byte for byte. A tiny ELF image is built in memory; ParseProgramLayout takes
 * its bytes directly, while the other readers take a path to the image written into a temporary
 * folder. The layout comes first, since it supplies the offsets that the stamp and description
 * readers are given. The broken cases damage a sound image in one place and expect no layout.
 * Where a reader ends in a run-time error, the fixture's handler turns it into an exception the
 * test can catch.
 */
#include "saverfile/SaverLayout.h"
#include "tests/saverfile/RecordsFixture.h"
#include "tests/saverfile/TinyElf.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using testsupport::MakeTinyElf;
using testsupport::Put16;
using testsupport::Put32;
using testsupport::Put64;
using testsupport::TinyElf;
using Bytes = std::vector<std::uint8_t>;

TEST(ParseProgramLayoutTest, FindsTheRecordAndTheLinkedSize) {
  // The section table may lie before or after the section contents, so the image size cannot be
  // taken from the table's end alone; both orders must give the same answers.
  for (const bool tableFirst : {false, true}) {
    testsupport::TinyElfOptions options;
    options.SectionTableFirst = tableFirst;
    options.Appended = Bytes(777, 0xEE);  // the built-in picture is no part of the image
    const TinyElf elf = MakeTinyElf(options);
    const std::optional<ProgramLayout> layout = ParseProgramLayout(elf.Bytes);
    ASSERT_TRUE(layout) << "table first: " << tableFirst;
    EXPECT_EQ(layout->SectionOffset, static_cast<std::int64_t>(elf.RecordOffset));
    // The stamp starts at 0xD8 and has four 32-bit words: 0xD8 + 16 = 0xE8, so it fills the record
    // to its last byte.
    EXPECT_EQ(layout->SectionSize, 0xE8);
    EXPECT_EQ(layout->DescriptionOffset, layout->SectionOffset);
    EXPECT_EQ(layout->StampOffset, layout->SectionOffset + 0xD8);
    EXPECT_EQ(layout->ImageSize, static_cast<std::int64_t>(elf.ImageSize));
    // Proves that the 777 extra bytes really were in the input, so the size check above had
    // something to leave out.
    EXPECT_EQ(elf.Bytes.size(), elf.ImageSize + 777);
  }
}

// ELF moves counts too big for the 16-bit header fields into section 0: a section count of 0
// points to its size field, at 32, and a name table index of 0xFFFF to its link field, at 40. The
// values stay small here; only the place they are read from changes.
TEST(ParseProgramLayoutTest, ReadsCountsKeptInTheFirstSectionHeader) {
  TinyElf elf = MakeTinyElf();
  Put16(elf.Bytes, 60, 0);       // e_shnum: see section 0's size
  Put16(elf.Bytes, 62, 0xFFFF);  // e_shstrndx: see section 0's link
  Put64(elf.Bytes, elf.SectionField(0, 32), TinyElf::SECTIONS);
  Put32(elf.Bytes, elf.SectionField(0, 40), TinyElf::STRINGS_INDEX);
  const std::optional<ProgramLayout> layout = ParseProgramLayout(elf.Bytes);
  ASSERT_TRUE(layout);
  EXPECT_EQ(layout->SectionOffset, static_cast<std::int64_t>(elf.RecordOffset));
}

// Name also becomes part of the test's name, so it must be unique and hold only letters, digits
// and underscores.
struct BrokenCase {
  const char* Name;
  std::function<void(TinyElf&)> Break;
};

// googletest finds this by argument-dependent lookup, which is why it sits in the same namespace
// as BrokenCase; otherwise a failure would print the struct's raw bytes.
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.Name; }

// The bare numbers are byte positions in 64-bit ELF structures. In the file header, 32 and 40 hold
// the offsets of the program and section tables, 54 and 58 their entry sizes, 60 the section count
// and 62 the name table's index. In a section header, 0 is the name, 4 the type, 24 the file
// offset and 32 the size; type 8 marks a section with no bytes in the file. Sizes sit just past a
// limit: 63 is one short of the header, 0xE7 one short of the stamp's end.
std::vector<BrokenCase> BrokenCases() {
  // Position of ".scrnsave" in the string table that MakeTinyElf builds; the two must change
  // together.
  const std::size_t recordName = 7;
  return {
      {"Empty", [](TinyElf& e) { e.Bytes.clear(); }},
      {"ShorterThanAHeader", [](TinyElf& e) { e.Bytes.resize(63); }},
      {"NotElf", [](TinyElf& e) { e.Bytes[1] = 'X'; }},
      {"ThirtyTwoBit", [](TinyElf& e) { e.Bytes[4] = 1; }},
      {"BigEndian", [](TinyElf& e) { e.Bytes[5] = 2; }},
      {"CutInTheSectionTable", [](TinyElf& e) { e.Bytes.resize(e.ImageSize - 10); }},
      {"NoSectionTable", [](TinyElf& e) { Put64(e.Bytes, 40, 0); }},
      {"SectionTableBeyondTheFile", [](TinyElf& e) { Put64(e.Bytes, 40, 0xFFFFFFFFFFFFFFF0ull); }},
      {"TooManySections", [](TinyElf& e) { Put16(e.Bytes, 60, 0xFFFE); }},
      {"SectionEntriesTooSmall", [](TinyElf& e) { Put16(e.Bytes, 58, 10); }},
      {"ProgramTableBeyondTheFile", [](TinyElf& e) { Put64(e.Bytes, 32, 0x7FFFFFFFFFFFull); }},
      {"ProgramEntriesOfSizeZero", [](TinyElf& e) { Put16(e.Bytes, 54, 0); }},
      {"StringTableIndexOutOfRange", [](TinyElf& e) { Put16(e.Bytes, 62, TinyElf::SECTIONS); }},
      {"StringTableWithoutBytes", [](TinyElf& e) { Put32(e.Bytes, e.SectionField(TinyElf::STRINGS_INDEX, 4), 8); }},
      {"SectionDataBeyondTheFile",
       [](TinyElf& e) { Put64(e.Bytes, e.SectionField(1, 24), 0xFFFFFFFFFFFFFF00ull); }},
      {"SectionSizeWrapsAround",
       [](TinyElf& e) { Put64(e.Bytes, e.SectionField(1, 32), 0xFFFFFFFFFFFFFFFFull); }},
      {"NameBeyondTheStringTable",
       [](TinyElf& e) { Put32(e.Bytes, e.SectionField(TinyElf::RECORD_INDEX, 0), 0xFFFFFFF0u); }},
      {"OtherName",
       [recordName](TinyElf& e) {
         // The offset field is 64 bits wide, but its low half is enough for so small a file.
         const std::size_t strings = testsupport::Get32(e.Bytes, e.SectionField(TinyElf::STRINGS_INDEX, 24));
         e.Bytes[strings + recordName + 8] = 'X';  // ".scrnsavX"
       }},
      {"NameWithoutItsEnd",
       [recordName](TinyElf& e) {
         const std::size_t strings = testsupport::Get32(e.Bytes, e.SectionField(TinyElf::STRINGS_INDEX, 24));
         // The name has 9 characters, at 0 to 8, so position 9 is its closing zero. Without it the
         // name runs into the next one and must no longer match.
         e.Bytes[strings + recordName + 9] = 'X';  // ".scrnsaveX.shstrtab"
       }},
      {"RecordWithoutBytes", [](TinyElf& e) { Put32(e.Bytes, e.SectionField(TinyElf::RECORD_INDEX, 4), 8); }},
      {"RecordTooShortForTheStamp",
       [](TinyElf& e) { Put64(e.Bytes, e.SectionField(TinyElf::RECORD_INDEX, 32), 0xE7); }},
  };
}

class BrokenProgramTest : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenProgramTest, HasNoLayout) {
  TinyElf elf = MakeTinyElf();
  // Shows that the image is sound before the damage, so the missing layout afterwards can only
  // come from Break.
  ASSERT_TRUE(ParseProgramLayout(elf.Bytes));
  GetParam().Break(elf);
  EXPECT_FALSE(ParseProgramLayout(elf.Bytes));
}

INSTANTIATE_TEST_SUITE_P(Cases, BrokenProgramTest, ::testing::ValuesIn(BrokenCases()),
                         [](const auto& test) { return std::string(test.param.Name); });

TEST(ReadProgramLayoutTest, ReadsTheFileAndRefusesOthers) {
  testsupport::TempDir dir;
  const TinyElf elf = MakeTinyElf();
  testsupport::WriteBytes(dir.File("glimmer"), elf.Bytes);
  const std::optional<ProgramLayout> layout = ReadProgramLayout(dir.File("glimmer"));
  ASSERT_TRUE(layout);
  EXPECT_EQ(layout->ImageSize, static_cast<std::int64_t>(elf.ImageSize));

  EXPECT_FALSE(ReadProgramLayout(dir.File("missing")));
  // A folder exists but has no bytes to read as a file, so it must give no layout rather than an
  // error.
  EXPECT_FALSE(ReadProgramLayout(dir.Path().string()));
  // A real ELF program, this test, has no saver record.
  EXPECT_FALSE(ReadProgramLayout("/proc/self/exe"));
}

// Derives from RecordsFixture for its throwing handler, which lets a run-time error be expected
// with EXPECT_THROW.
class OwnRecordTest : public testsupport::RecordsFixture {
 protected:
  std::string Write(const TinyElf& elf) {
    const std::string path = dir_.File("glimmer");
    testsupport::WriteBytes(path, elf.Bytes);
    return path;
  }
  testsupport::TempDir dir_;
};

TEST_F(OwnRecordTest, ReadsTheStampAndTheDescription) {
  TinyElf elf = MakeTinyElf();
  const auto stamp = StampBytes(MadeSaverStamp(123456));
  // Puts the stamp where the layout will look for it, 0xD8 into the record, before the file is
  // written.
  std::copy(stamp.begin(), stamp.end(), elf.Bytes.begin() + static_cast<std::ptrdiff_t>(elf.RecordOffset + 0xD8));
  const std::string path = Write(elf);
  const std::optional<ProgramLayout> layout = ReadProgramLayout(path);
  ASSERT_TRUE(layout);
  const SaverStamp read = ReadSaverStamp(path, layout->StampOffset);
  // The words are 0, 2, 0 and the trailer's offset; the last is what TrailerOffset returns.
  EXPECT_EQ(read.Words, (std::array<std::uint32_t, 4>{0, 2, 0, 123456}));
  EXPECT_TRUE(read.IsMadeSaver());
  EXPECT_EQ(read.TrailerOffset(), 123456);
  EXPECT_EQ(ReadOwnDescription(path, layout->DescriptionOffset), "Glimmer");
}

TEST_F(OwnRecordTest, UnstampedProgramIsTheMaker) {
  const std::string path = Write(MakeTinyElf());
  const SaverStamp stamp = ReadSaverStamp(path, ReadProgramLayout(path)->StampOffset);
  EXPECT_FALSE(stamp.IsMadeSaver());
  EXPECT_EQ(stamp.TrailerOffset(), 0);
}

TEST_F(OwnRecordTest, DescriptionOfThirtyCharactersHasNoZeroToEndIt) {
  testsupport::TinyElfOptions options;
  options.Description = std::string(30, 'D');
  TinyElf elf = MakeTinyElf(options);
  // One length byte and the 9 characters of "SCRNSAVE " put the description at 10, so 30
  // characters fill 10 to 39. Byte 40 is the first one past it, and a reader that waits for a zero
  // would take in the 'Z'.
  elf.Bytes[elf.RecordOffset + 40] = 'Z';  // not part of the description
  const std::string path = Write(elf);
  EXPECT_EQ(ReadOwnDescription(path, ReadProgramLayout(path)->DescriptionOffset), std::string(30, 'D'));
}

TEST_F(OwnRecordTest, UnreadableRecordIsARunTimeError) {
  const std::string path = Write(MakeTinyElf());
  EXPECT_THROW(ReadSaverStamp(dir_.File("missing"), 0), testsupport::RunTimeErrorThrown);
  // 1 << 20 lies far beyond the end of the tiny file, so there is nothing to read there.
  EXPECT_THROW(ReadSaverStamp(path, 1 << 20), testsupport::RunTimeErrorThrown);
  // Still negative after the 10 bytes before the text are added, so no valid position results.
  EXPECT_THROW(ReadOwnDescription(path, -20), testsupport::RunTimeErrorThrown);
}

TEST(RecordBytesTest, DescriptionEntryAndStamp) {
  const Bytes entry = DescriptionEntryBytes("Test Saver");
  // The length byte counts "SCRNSAVE " too: 9 + 10 = 19. It does not count the 16 zeros that
  // follow the text.
  Bytes expected = {19};
  for (const char c : std::string("SCRNSAVE Test Saver")) expected.push_back(static_cast<std::uint8_t>(c));
  expected.resize(expected.size() + 16, 0);
  EXPECT_EQ(entry, expected);
  EXPECT_EQ(DescriptionEntryBytes("").front(), 9);
  EXPECT_EQ(DescriptionEntryBytes("").size(), 26u);
  // 40 characters are cut to 30, which gives 9 + 30 = 39 for the length byte and 1 + 39 + 16 = 56
  // bytes in all.
  EXPECT_EQ(DescriptionEntryBytes(std::string(40, 'x')).front(), 39);
  EXPECT_EQ(DescriptionEntryBytes(std::string(40, 'x')).size(), 56u);

  // Words are stored low byte first, so 0x89014 becomes 14 90 08 00.
  const auto stamp = StampBytes(MadeSaverStamp(0x89014));
  EXPECT_EQ(Bytes(stamp.begin(), stamp.end()),
            (Bytes{0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0x14, 0x90, 0x08, 0}));
}

}  // namespace
