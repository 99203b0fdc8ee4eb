/*
 * Checks the bytes WriteSaverFile produces, and what stays on disk when it fails. A made saver is
 * the program's image, then the stored picture files if asked for, then a text trailer; the stamp
 * inside the image's record holds the trailer's offset. The fixture supplies the program, two
 * bitmaps and the list, and the tests compute the expected offsets from their sizes. One test goes
 * the other way and reads a made saver back through the layout, stamp, trailer and entry readers,
 * which pass their results on in program-wide records.
 */
#include "saverfile/ImageTrailer.h"
#include "saverfile/ParseEntry.h"
#include "saverfile/SaverLayout.h"
#include "saverfile/SaverWriter.h"
#include "tests/saverfile/RecordsFixture.h"
#include "tests/saverfile/TinyElf.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

using Bytes = std::vector<std::uint8_t>;
using testsupport::Get32;

// Nothing checks the range: from + count must not exceed the size of bytes, or the iterators run
// past the end.
Bytes Slice(const Bytes& bytes, std::size_t from, std::size_t count) {
  return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(from),
               bytes.begin() + static_cast<std::ptrdiff_t>(from + count));
}

Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

// A program file with a saver record and a built-in picture after its
// image, two BMP files, and a list that names them.
class SaverWriterTest : public testsupport::RecordsFixture {
 protected:
  void SetUp() override {
    // This override hides the base version, so it must be called by hand; without it, records from
    // an earlier test and the default error handler would remain.
    RecordsFixture::SetUp();
    testsupport::TinyElfOptions options;
    options.Appended = Bytes(500, 0xEE);
    elf_ = testsupport::MakeTinyElf(options);
    program_ = dir_.File("glimmer");
    testsupport::WriteBytes(program_, elf_.Bytes);
    // The two bitmaps differ in size, so files stored in the wrong order or at a wrong offset
    // cannot pass unnoticed.
    bmp1_ = testsupport::MakeBmp8(5, 3);
    bmp2_ = testsupport::MakeBmp8(7, 4);
    testsupport::WriteBytes(dir_.File("one.bmp"), bmp1_);
    testsupport::WriteBytes(dir_.File("two.bmp"), bmp2_);
    list_.Count = 2;
    // The two entries differ in their numbers and options, so a setting read from the wrong one
    // shows.
    list_.Entries[1] = dir_.File("one.bmp") + ",0,0,0,1,1,Flip,Floating";
    list_.Entries[2] = dir_.File("two.bmp") + ",1,2,3,4,5,,Twirl,Centered";
    saver_ = dir_.File("TEST.SCR");
  }

  // Comparing the whole set of names catches a leftover file whatever it is called.
  std::set<std::string> FilesInDir() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.Path())) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }

  testsupport::TempDir dir_;
  testsupport::TinyElf elf_;
  std::string program_;
  Bytes bmp1_, bmp2_;
  ImageList list_;
  std::string saver_;
};

TEST_F(SaverWriterTest, WritesImageFilesTrailerStampAndDescription) {
  const SaveResult result = WriteSaverFile(program_, saver_, "Test Saver", list_, true);
  ASSERT_EQ(result.Status, SaveStatus::Saved);
  const Bytes made = testsupport::ReadBytes(saver_);
  const std::size_t image = elf_.ImageSize;
  const std::size_t record = elf_.RecordOffset;
  // The stored files follow the image without gaps, so the trailer begins at the sum of the three
  // sizes.
  const std::size_t trailer = image + bmp1_.size() + bmp2_.size();
  EXPECT_EQ(result.ImageSize, static_cast<std::int32_t>(image));
  EXPECT_EQ(result.TrailerOffset, static_cast<std::int32_t>(trailer));

  // The image is copied without the built-in picture; only the record changes.
  EXPECT_EQ(Slice(made, 0, record), Slice(elf_.Bytes, 0, record));
  const Bytes entry = DescriptionEntryBytes("Test Saver");
  // The entry takes 1 + 19 + 16 = 36 bytes; 0x13 is the 19. The escape ends before the 'S' because
  // that is no hex digit.
  EXPECT_EQ(Slice(made, record, entry.size()),
            Text(std::string("\x13SCRNSAVE Test Saver") + std::string(16, '\0')));
  // The 0xD8 - 36 = 180 bytes between the description entry and the stamp must come through
  // unchanged.
  EXPECT_EQ(Slice(made, record + entry.size(), 0xD8 - entry.size()),
            Slice(elf_.Bytes, record + entry.size(), 0xD8 - entry.size()));
  EXPECT_EQ(Get32(made, record + 0xD8), 0u);
  EXPECT_EQ(Get32(made, record + 0xDC), 2u);
  EXPECT_EQ(Get32(made, record + 0xE0), 0u);
  EXPECT_EQ(Get32(made, record + 0xE4), trailer);
  EXPECT_EQ(Slice(made, record + 0xE8, image - record - 0xE8), Slice(elf_.Bytes, record + 0xE8, image - record - 0xE8));

  EXPECT_EQ(Slice(made, image, bmp1_.size()), bmp1_);
  EXPECT_EQ(Slice(made, image + bmp1_.size(), bmp2_.size()), bmp2_);
  // An entry is followed directly by "Location=", with no comma, then its file's decimal offset
  // from the start of the saver and a line end. The first file sits right at the image's end, the
  // second after bmp1_.
  const std::string expectedTrailer = std::string("\r\n\x01") + list_.Entries[1] + "Location=" + std::to_string(image) +
                                      "\r\n" + list_.Entries[2] + "Location=" +
                                      std::to_string(image + bmp1_.size()) + "\r\n";
  EXPECT_EQ(Slice(made, trailer, made.size() - trailer), Text(expectedTrailer));

  struct stat status {};
  ASSERT_EQ(::stat(saver_.c_str(), &status), 0);
  // The mask drops the file type and keeps the permission bits; a saver has to be executable to
  // run.
  EXPECT_EQ(status.st_mode & 07777, 0755u);
  EXPECT_EQ(FilesInDir(), (std::set<std::string>{"glimmer", "one.bmp", "two.bmp", "TEST.SCR"}));
}

TEST_F(SaverWriterTest, MadeSaverReadsBackItsListAndStoredFiles) {
  ASSERT_EQ(WriteSaverFile(program_, saver_, "Test Saver", list_, true).Status, SaveStatus::Saved);
  const std::optional<ProgramLayout> layout = ReadProgramLayout(saver_);
  ASSERT_TRUE(layout);
  // The made saver's own image size equals the program's, so the files and trailer behind it are
  // not counted, and it could serve as a source in turn.
  EXPECT_EQ(layout->ImageSize, static_cast<std::int64_t>(elf_.ImageSize));
  const SaverStamp stamp = ReadSaverStamp(saver_, layout->StampOffset);
  ASSERT_TRUE(stamp.IsMadeSaver());
  EXPECT_EQ(ReadOwnDescription(saver_, layout->DescriptionOffset), "Test Saver");

  // ReadImageTrailer takes no arguments: the path and the trailer offset must be in
  // TheStartupValues before the call.
  TheStartupValues.ProgramPath = saver_;
  TheStartupValues.TrailerOffset = stamp.TrailerOffset();
  ReadImageTrailer();
  ASSERT_EQ(TheImageList.Count, 2);
  const Bytes made = testsupport::ReadBytes(saver_);
  // Relies on ParseCurrentEntry moving on at each call: the first pass must yield bmp1_, the
  // second bmp2_. StoredDataEnd is asked after the parse because its answer belongs to the entry
  // just read.
  for (const Bytes* stored : {&bmp1_, &bmp2_}) {
    ParseCurrentEntry();
    const auto from = static_cast<std::size_t>(TheShowSettings.Location);
    const auto to = static_cast<std::size_t>(StoredDataEnd());
    // Both values are unsigned, so with from beyond to the subtraction below would wrap to a huge
    // count.
    ASSERT_LE(from, to);
    EXPECT_EQ(Slice(made, from, to - from), *stored);
  }
  // TheShowSettings still holds the last entry parsed, the second one: its "Centered" and the 5
  // that ends "1,2,3,4,5".
  EXPECT_TRUE(TheShowSettings.Centered);
  EXPECT_EQ(TheShowSettings.DelayMs, 5);
}

TEST_F(SaverWriterTest, WithoutStoredFilesEveryLocationIsZero) {
  const SaveResult result = WriteSaverFile(program_, saver_, "Test Saver", list_, false);
  ASSERT_EQ(result.Status, SaveStatus::Saved);
  const Bytes made = testsupport::ReadBytes(saver_);
  const std::size_t image = elf_.ImageSize;
  // With no files stored, the trailer starts where the image ends.
  EXPECT_EQ(result.TrailerOffset, static_cast<std::int32_t>(image));
  EXPECT_EQ(Get32(made, elf_.RecordOffset + 0xE4), image);
  const std::string expectedTrailer =
      std::string("\r\n\x01") + list_.Entries[1] + "Location=0\r\n" + list_.Entries[2] + "Location=0\r\n";
  EXPECT_EQ(Slice(made, image, made.size() - image), Text(expectedTrailer));
}

TEST_F(SaverWriterTest, DescriptionIsCutTo30AndClearsTheOldOne) {
  // Covers both sides of the limit: 30 characters stay whole, while 31 plus "tail", 35 in all,
  // lose the last 5.
  const struct {
    std::string Description;
    std::string Written;
  } cases[] = {{"", ""}, {"A", "A"}, {std::string(30, 'd'), std::string(30, 'd')},
               {std::string(31, 'd') + "tail", std::string(30, 'd')}};
  for (const auto& c : cases) {
    ASSERT_EQ(WriteSaverFile(program_, saver_, c.Description, list_, false).Status, SaveStatus::Saved);
    const Bytes made = testsupport::ReadBytes(saver_);
    const std::size_t n = c.Written.size();
    // The length byte runs from 9 for an empty description to 39 for a full one.
    EXPECT_EQ(made[elf_.RecordOffset], 9 + n) << c.Description;
    EXPECT_EQ(Slice(made, elf_.RecordOffset + 1, 9 + n), Text("SCRNSAVE " + c.Written)) << c.Description;
    // The program's own "Glimmer" does not show through a shorter text.
    EXPECT_EQ(Slice(made, elf_.RecordOffset + 10 + n, 16), Bytes(16, 0)) << c.Description;
  }
}

TEST_F(SaverWriterTest, FailedSaveKeepsTheOldFileAndLeavesNoTemporaryFile) {
  testsupport::WriteText(saver_, "the saver made yesterday");
  // The first entry's file is still there, so the save fails on the second one, and Entry must say
  // 2, counting from 1.
  list_.Entries[2] = dir_.File("gone.bmp") + ",0,0,0,1,1,Floating";
  const SaveResult result = WriteSaverFile(program_, saver_, "Test Saver", list_, true);
  EXPECT_EQ(result.Status, SaveStatus::EntryFileMissing);
  EXPECT_EQ(result.Entry, 2);
  EXPECT_EQ(result.Path, dir_.File("gone.bmp"));
  EXPECT_EQ(result.Error, ENOENT);
  EXPECT_EQ(testsupport::ReadText(saver_), "the saver made yesterday");
  EXPECT_EQ(FilesInDir(), (std::set<std::string>{"glimmer", "one.bmp", "two.bmp", "TEST.SCR"}));

  // Without stored files the entries' files are not opened at all.
  EXPECT_EQ(WriteSaverFile(program_, saver_, "Test Saver", list_, false).Status, SaveStatus::Saved);
  // The same broken list now succeeds, so the old file must have been replaced.
  EXPECT_NE(testsupport::ReadText(saver_), "the saver made yesterday");
}

TEST_F(SaverWriterTest, ReportsWhyNothingWasMade) {
  testsupport::WriteText(dir_.File("notes.txt"), "not a program");
  std::filesystem::create_directory(dir_.File("folder"));
  const struct {
    const char* Name;
    std::string Program;
    std::string Target;
    SaveStatus Status;
    // An errno value where a system call failed, and 0 where the writer itself turned the input
    // down.
    int Error;
  } cases[] = {
      {"program missing", dir_.File("nothing"), saver_, SaveStatus::ProgramUnreadable, ENOENT},
      {"program not ELF", dir_.File("notes.txt"), saver_, SaveStatus::NotGlimmerProgram, 0},
      {"no such directory", program_, dir_.File("none/TEST.SCR"), SaveStatus::CannotCreate, ENOENT},
      {"target is a directory", program_, dir_.File("folder"), SaveStatus::TargetNotAFile, 0},
  };
  for (const auto& c : cases) {
    const SaveResult result = WriteSaverFile(c.Program, c.Target, "Test Saver", list_, true);
    EXPECT_EQ(result.Status, c.Status) << c.Name;
    EXPECT_EQ(result.Error, c.Error) << c.Name;
    // TEST.SCR is absent from the expected names: a failed save must not leave even an empty
    // target behind.
    EXPECT_EQ(FilesInDir(), (std::set<std::string>{"glimmer", "one.bmp", "two.bmp", "notes.txt", "folder"})) << c.Name;
  }
}

TEST_F(SaverWriterTest, EmptyListMakesAnEmptyTrailer) {
  list_.Count = 0;
  ASSERT_EQ(WriteSaverFile(program_, saver_, "Test Saver", list_, true).Status, SaveStatus::Saved);
  const Bytes made = testsupport::ReadBytes(saver_);
  // Only the trailer's opening mark, carriage return, line feed and 0x01, follows the image, even
  // though storing files was asked for.
  EXPECT_EQ(made.size(), elf_.ImageSize + 3);
  EXPECT_EQ(Slice(made, elf_.ImageSize, 3), (Bytes{0x0D, 0x0A, 0x01}));
}

}  // namespace
