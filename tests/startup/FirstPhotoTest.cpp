// The first entry's photo asked for before the settings are read: the
// source and target found from the quiet look at a made saver's list are
// those the show asks the prefetcher for once LoadSettings has run.
#include "startup/FirstPhoto.h"

#include "platform/kernel/WindowsDirectory.h"
#include "saverfile/ImageList.h"
#include "saverfile/ListMedia.h"
#include "saverfile/ParseEntry.h"
#include "saverfile/SaverWriter.h"
#include "saverfile/ShowSettings.h"
#include "saverfile/StartupValues.h"
#include "session/Session.h"
#include "startup/LoadSettings.h"
#include "tests/saverfile/RecordsFixture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Points GLIMMER_WINDIR at a directory of the test's own and puts one file of each kind there: a
// bitmap, a PNG signature and an AVI header. MakeSaver then builds a saver from entries that name
// them by bare file name.
class FirstPhotoTest : public testsupport::RecordsFixture {
 protected:
  void SetUp() override {
    RecordsFixture::SetUp();
    windir_.emplace("GLIMMER_WINDIR", dir_.Path().string());
    ResetWindowsDirectory();
    testsupport::WriteBytes(dir_.File("a.bmp"), testsupport::MakeBmp8(5, 3));
    // Only the first bytes are looked at: a photo's signature is enough.
    testsupport::WriteBytes(dir_.File("p.png"), Bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 1});
    testsupport::WriteBytes(dir_.File("c.avi"), Bytes{'R', 'I', 'F', 'F', 4, 0, 0, 0, 'A', 'V', 'I', ' '});
  }
  void TearDown() override {
    // Emptying the optional ends the override here; left to the member's destructor it would last
    // past the reset below and the base class's TearDown.
    windir_.reset();
    ResetWindowsDirectory();
    RecordsFixture::TearDown();
  }

  // A saver made from glimmer of the entries, "NAME,fields".
  std::string MakeSaver(const std::vector<std::string>& entries, bool stored) {
    ImageList list;
    // Slots count from 1: the increment comes before the index, so the first entry goes to slot 1
    // and Count ends as the number of entries. The directory is put before the whole text, so
    // "p.png,10,20" keeps its fields behind the full path.
    for (const std::string& entry : entries) list.Entries[static_cast<std::size_t>(++list.Count)] = dir_.File(entry);
    // The number keeps the savers apart: six cases, each stored and not stored, make MADE1.SCR to
    // MADE12.SCR.
    const std::string path = dir_.File("MADE" + std::to_string(++savers_) + ".SCR");
    EXPECT_EQ(WriteSaverFile(GLIMMER_EXECUTABLE, path, "First", list, stored).Status, SaveStatus::Saved);
    return path;
  }

  testsupport::TempDir dir_;
  std::optional<testsupport::ScopedEnv> windir_;
  int savers_ = 0;
};

TEST_F(FirstPhotoTest, TheRequestIsTheSourceAndTargetTheShowAsksForOrNoneForAMovieOrBitmaps) {
  // A photo behind a bitmap is enough for a request, and the request is still for the first entry.
  // Bitmaps alone give none, and neither does a movie in front, whatever follows it.
  const struct {
    const char* What;
    std::vector<std::string> Entries;
    bool Request;
  } cases[] = {
      {"a photo first", {"p.png,10,20,30,5,5,,Centered", "a.bmp,0,0,0,5,5"}, true},
      {"a lone photo", {"p.png,1,2,3,5,5"}, true},
      {"a photo with effects", {"p.png,200,100,50,5,5,Flip,Twirl,Invert", "a.bmp,0,0,0,5,5"}, true},
      {"a bitmap, then a photo", {"a.bmp,0,0,0,5,5", "p.png,0,0,0,5,5"}, true},
      {"a movie first", {"c.avi,0,0,0,5,5", "p.png,0,0,0,5,5"}, false},
      {"bitmaps alone", {"a.bmp,0,0,0,5,5", "a.bmp,9,9,9,5,5"}, false},
  };
  for (const auto& c : cases) {
    for (const bool stored : {true, false}) {
      const std::string what = std::string(c.What) + (stored ? ", stored" : ", not stored");
      ResetProgramRecords();
      const std::string saver = MakeSaver(c.Entries, stored);
      // Has to come before LoadSettings: the peek at the saver's file must find by itself what the
      // loading below puts into the program's records.
      const std::optional<PhotoRequest> request =
          FirstPhotoRequest(PeekListMedia(saver), TheShowSettings, 1920, 1080);
      // Stops the test on a mismatch, as the checks below read through the optional.
      ASSERT_EQ(request.has_value(), c.Request) << what;
      if (!request) continue;
      // What the show does: the settings read, the first entry parsed.
      TheStartupValues.ProgramPath = saver;
      TheSession.RunMode = RUN_SAVER;
      LoadSettings();
      ParseCurrentEntry();
      TheShowSettings.UseBuiltInImage = TheShowSettings.ImagePath.empty();
      const ImageSource source = ChooseImageSource();
      const PhotoTarget target = PhotoTargetOf(TheShowSettings, 1920, 1080);
      EXPECT_EQ(request->Source.Path, source.Path) << what;
      EXPECT_EQ(request->Source.Offset, source.Offset) << what;
      EXPECT_EQ(request->Source.Size, source.Size) << what;
      // Two empty sources would also compare equal, so the size must be a real one.
      EXPECT_GT(request->Source.Size, 0) << what;
      EXPECT_EQ(request->Target.ScreenWidth, 1920) << what;
      EXPECT_EQ(request->Target.ScreenHeight, target.ScreenHeight) << what;
      EXPECT_EQ(request->Target.MaxPixels, target.MaxPixels) << what;
      // PhotoTargetOf reads the settings after the entry was parsed, the request was made from
      // those before it; they agree only if the request took the entry's own fields into account.
      EXPECT_EQ(request->Target.BackRed, target.BackRed) << what;
      EXPECT_EQ(request->Target.BackGreen, target.BackGreen) << what;
      EXPECT_EQ(request->Target.BackBlue, target.BackBlue) << what;
    }
  }
}

}  // namespace
