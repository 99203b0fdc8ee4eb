// The quiet look at a made saver's list before the start: photos and
// movies found among stored and unstored entries, and nothing found (and
// no run-time error) in a program that is no made saver or is damaged.
#include "saverfile/ImageList.h"
#include "saverfile/ListMedia.h"
#include "saverfile/SaverLayout.h"
#include "saverfile/SaverWriter.h"
#include "tests/saverfile/RecordsFixture.h"
#include "tests/saverfile/TinyElf.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

class ListMediaTest : public testsupport::RecordsFixture {
 protected:
  void SetUp() override {
    RecordsFixture::SetUp();
    program_ = dir_.File("glimmer");
    const testsupport::TinyElf elf = testsupport::MakeTinyElf();
    stampAt_ = elf.RecordOffset + STAMP_OFFSET;
    testsupport::WriteBytes(program_, elf.Bytes);
    WriteSources(dir_);
  }

  static void WriteSources(const testsupport::TempDir& dir) {
    testsupport::WriteBytes(dir.File("a.bmp"), testsupport::MakeBmp8(5, 3));
    // Only the first bytes are looked at: a photo's signature is enough.
    testsupport::WriteBytes(dir.File("b.png"), Bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13});
    testsupport::WriteBytes(dir.File("c.avi"), Bytes{'R', 'I', 'F', 'F', 4, 0, 0, 0, 'A', 'V', 'I', ' '});
  }

  // A made saver of the files named, stored in it (their own files are
  // gone before the look) or not.
  std::string Saver(const std::vector<std::string>& names, bool stored) {
    const testsupport::TempDir sources;
    if (stored) WriteSources(sources);
    ImageList list;
    for (const std::string& name : names) {
      list.Entries[static_cast<std::size_t>(++list.Count)] = (stored ? sources : dir_).File(name) + ",0,0,0,5,5";
    }
    const std::string saver = dir_.File("made" + std::to_string(++savers_) + ".scr");
    const SaveResult result = WriteSaverFile(program_, saver, "Peek", list, stored);
    EXPECT_EQ(result.Status, SaveStatus::Saved);
    trailer_ = static_cast<std::size_t>(result.TrailerOffset);
    return saver;
  }

  // The saver's bytes changed by change, as a new file.
  std::string Damaged(const std::string& saver, const std::function<void(Bytes&)>& change) {
    Bytes bytes = testsupport::ReadBytes(saver);
    change(bytes);
    const std::string path = saver + ".damaged" + std::to_string(++savers_);
    testsupport::WriteBytes(path, bytes);
    return path;
  }

  testsupport::TempDir dir_;
  std::string program_;
  std::size_t stampAt_ = 0;  // the stamp's place in the program and in every saver made of it
  std::size_t trailer_ = 0;  // the last saver's trailer offset
  int savers_ = 0;
};

TEST_F(ListMediaTest, PhotosAndMoviesAreFoundInAMadeSaversListStoredOrNot) {
  const struct {
    const char* What;
    std::vector<std::string> Names;
    bool Photos, Movies;
  } cases[] = {
      {"bitmaps alone", {"a.bmp", "a.bmp"}, false, false},
      {"a photo after a bitmap", {"a.bmp", "b.png"}, true, false},
      {"a movie", {"a.bmp", "c.avi"}, false, true},
      {"both", {"c.avi", "b.png", "a.bmp"}, true, true},
  };
  for (const auto& c : cases) {
    for (const bool stored : {true, false}) {
      const ListMedia media = PeekListMedia(Saver(c.Names, stored));
      EXPECT_EQ(media.Photos, c.Photos) << c.What << (stored ? ", stored" : ", not stored");
      EXPECT_EQ(media.Movies, c.Movies) << c.What << (stored ? ", stored" : ", not stored");
    }
  }
}

TEST_F(ListMediaTest, AProgramThatIsNoMadeSaverOrIsDamagedHoldsNothingAndRaisesNoError) {
  const std::string good = Saver({"b.png", "c.avi"}, true);
  ASSERT_TRUE(PeekListMedia(good).Photos);
  const std::size_t trailer = trailer_;
  const std::size_t trailerWord = stampAt_ + 12;
  const struct {
    const char* What;
    std::string Path;
  } cases[] = {
      {"the maker itself", program_},
      {"no such file", dir_.File("missing.scr")},
      {"a bitmap, no program", dir_.File("a.bmp")},
      {"cut inside its headers", Damaged(good, [](Bytes& b) { b.resize(40); })},
      {"cut where its trailer begins", Damaged(good, [&](Bytes& b) { b.resize(trailer); })},
      {"its trailer's offset beyond the file",
       Damaged(good, [&](Bytes& b) { testsupport::Put32(b, trailerWord, 0x7FFFFFF0); })},
      {"its made-saver mark cleared", Damaged(good, [&](Bytes& b) { testsupport::Put32(b, stampAt_ + 4, 0); })},
      {"its ELF magic spoilt", Damaged(good, [](Bytes& b) { b[1] = 'X'; })},
  };
  for (const auto& c : cases) {
    const ListMedia media = PeekListMedia(c.Path);
    EXPECT_FALSE(media.Photos) << c.What;
    EXPECT_FALSE(media.Movies) << c.What;
  }
}

}  // namespace
