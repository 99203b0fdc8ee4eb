// LoadSettings on the real glimmer program and on a saver made from it.
#include "startup/LoadSettings.h"

#include "platform/kernel/Profile.h"
#include "platform/kernel/WindowsDirectory.h"
#include "saver/SaverState.h"
#include "saverfile/ImageList.h"
#include "saverfile/Password.h"
#include "saverfile/SaverWriter.h"
#include "saverfile/StartupValues.h"
#include "session/PasswordState.h"
#include "session/Session.h"
#include "tests/saverfile/RecordsFixture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using testsupport::TempDir;

// Gives each test a Windows directory of its own, so that the keys written by Ini are the ones
// LoadSettings reads. A test sets ProgramPath and RunMode before it calls LoadSettings, since
// these decide which file is examined and which settings are loaded.
class LoadSettingsTest : public testsupport::RecordsFixture {
 protected:
  void SetUp() override {
    RecordsFixture::SetUp();
    windir_.emplace("GLIMMER_WINDIR", dir_.Path().string());
    ResetWindowsDirectory();
  }
  void TearDown() override {
    // The override has to end before the reset, or the directory could be worked out from the
    // test's path again.
    windir_.reset();
    ResetWindowsDirectory();
    RecordsFixture::TearDown();
  }
  void Ini(const char* section, const char* key, const char* value) {
    // A failed ASSERT leaves only this helper; the test that called it goes on, marked as failed.
    ASSERT_TRUE(WritePrivateProfileString(section, key, value, "CONTROL.INI"));
  }
  // A saver made from glimmer with two stored BMPs.
  std::string MakeSaver(const std::string& description, bool store) {
    testsupport::WriteBytes(dir_.File("one.bmp"), testsupport::MakeBmp8(8, 4));
    testsupport::WriteBytes(dir_.File("two.bmp"), testsupport::MakeBmp8(5, 3));
    ImageList list;
    // Entries are filled from slot 1, as the list counts them, and Count is the last slot in use.
    list.Entries[1] = dir_.File("one.bmp") + ",1,2,3,4,5,Flip";
    list.Entries[2] = dir_.File("two.bmp") + ",9,9,9,1,1,,Twirl,Floating";
    list.Count = 2;
    const std::string path = dir_.File("MADE.SCR");
    const SaveResult result = WriteSaverFile(GLIMMER_EXECUTABLE, path, description, list, store);
    EXPECT_EQ(result.Status, SaveStatus::Saved);
    return path;
  }

  TempDir dir_;
  std::optional<testsupport::ScopedEnv> windir_;
};

// The maker itself has no list attached, so when configuring it takes the images from CONTROL.INI,
// in the section named after its own description.
TEST_F(LoadSettingsTest, TheMakerConfiguringReadsItsKeysOptionsAndPassword) {
  Ini("Screen Saver.Glimmer", "image1", "a.bmp,0,0,0,1,1,Flip");
  Ini("Screen Saver.Glimmer", "image2", "b.bmp,0,0,0,1,1,Flip");
  Ini("Screen Saver.Glimmer", "MakeSetup", "1");
  Ini("Screen Saver.Glimmer", "PWProtected", "1");
  Ini("ScreenSaver", "Password", "SECRET");
  TheStartupValues.ProgramPath = GLIMMER_EXECUTABLE;
  TheSession.RunMode = RUN_CONFIGURE;
  LoadSettings();
  EXPECT_FALSE(TheStartupValues.IsMadeSaver);
  EXPECT_EQ(TheStartupValues.OwnDescription, "Glimmer");
  EXPECT_EQ(TheStartupValues.SaverSection, "Screen Saver.Glimmer");
  EXPECT_EQ(TheImageList.Count, 2);
  EXPECT_EQ(TheImageList.Entries[2], "b.bmp,0,0,0,1,1,Flip");
  EXPECT_TRUE(TheStartupValues.MakeSetup);
  EXPECT_TRUE(TheStartupValues.StoreBitmaps);  // missing key: on
  EXPECT_TRUE(ThePasswordState.PasswordSet);
  EXPECT_EQ(ThePasswordState.SaverPassword, "SECRET");
  // The program image ends where the built-in picture begins.
  const auto bytes = testsupport::ReadBytes(GLIMMER_EXECUTABLE);
  // Guards the two reads below, which would run past the end of the bytes if the image size were
  // not inside the file. "BM" is how a BMP file begins.
  ASSERT_GT(bytes.size(), static_cast<std::size_t>(TheStartupValues.ProgramImageSize) + 54);
  EXPECT_EQ(bytes[static_cast<std::size_t>(TheStartupValues.ProgramImageSize)], 'B');
  EXPECT_EQ(bytes[static_cast<std::size_t>(TheStartupValues.ProgramImageSize) + 1], 'M');
}

// A stored value no typed password can match (a cut hash, a longer text)
// is no password, as an empty one is, and standard error says so once.
TEST_F(LoadSettingsTest, AStoredPasswordNoneCanMatchIsIgnoredAndSaidOnce) {
  // Two stored forms are accepted, the hash and the scrambled text. Both are kept exactly as
  // stored, so the expected password equals the value written.
  const std::string hash = StoredPasswordValue("Lake");
  const std::string older = ScramblePassword("Harbour");
  const struct {
    std::string Value;
    std::string Password;
  } cases[] = {{hash, hash}, {older, older}, {hash.substr(0, 40), ""}, {std::string(300, 'Q'), ""}};
  for (const auto& c : cases) {
    Ini("ScreenSaver", "Password", c.Value.c_str());
    // Without this key the password is left empty whatever is stored, and the two good rows would
    // fail.
    Ini("Screen Saver.Glimmer", "PWProtected", "1");
    TheStartupValues.ProgramPath = GLIMMER_EXECUTABLE;
    TheSession.RunMode = RUN_SAVER;
    // The capture spans LoadSettings alone and is ended in each round, before the next one begins.
    testing::internal::CaptureStderr();
    LoadSettings();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(ThePasswordState.SaverPassword, c.Password) << c.Value;
    EXPECT_EQ(ThePasswordState.PasswordSet, !c.Password.empty()) << c.Value;
    const std::string note = "is not one Glimmer can check; it is ignored";
    const std::size_t first = said.find(note);
    EXPECT_EQ(first != std::string::npos, c.Password.empty()) << said;
    if (first != std::string::npos) {
      // The second search starts one character past the first match, so any hit means the note was
      // printed twice.
      EXPECT_EQ(said.find(note, first + 1), std::string::npos) << said;
    }
  }
}

// The same image1 key that fills the list when configuring is passed over in a saver run.
TEST_F(LoadSettingsTest, TheMakerRunAsSaverLoadsNoListAndUnprotectedMeansNoPassword) {
  Ini("Screen Saver.Glimmer", "image1", "a.bmp,0,0,0,1,1,Flip");
  Ini("Screen Saver.Glimmer", "StoreBitmaps", "0");
  Ini("ScreenSaver", "Password", "SECRET");
  TheStartupValues.ProgramPath = GLIMMER_EXECUTABLE;
  TheSession.RunMode = RUN_SAVER;
  LoadSettings();
  EXPECT_EQ(TheImageList.Count, 0);
  EXPECT_FALSE(TheStartupValues.StoreBitmaps);
  // PasswordSet follows the stored value and not PWProtected: it is true here although
  // SaverPassword stays empty because protection is off.
  EXPECT_TRUE(ThePasswordState.PasswordSet);
  EXPECT_EQ(ThePasswordState.SaverPassword, "");
}

// The list comes from the trailer, so the image1 key in the saver's own section must not replace
// or extend it. MakeSetup is a maker's option and stays off even though the key says 1.
TEST_F(LoadSettingsTest, AMadeSaverReadsItsTrailerDescriptionAndNoMakerOptions) {
  const std::string saver = MakeSaver("Holiday Pictures", true);
  Ini("Screen Saver.Holiday Pictures", "MakeSetup", "1");
  Ini("Screen Saver.Holiday Pictures", "image1", "ignored.bmp,0,0,0,1,1,Flip");
  TheStartupValues.ProgramPath = saver;
  TheSession.RunMode = RUN_SAVER;
  LoadSettings();
  EXPECT_TRUE(TheStartupValues.IsMadeSaver);
  EXPECT_EQ(TheStartupValues.SaverSection, "Screen Saver.Holiday Pictures");
  ASSERT_EQ(TheImageList.Count, 2);
  EXPECT_EQ(TheImageList.Current, 1);
  // The first stored file begins at the byte where the program image ends, so its Location is the
  // image size.
  const std::string firstLocation = "Location=" + std::to_string(TheStartupValues.ProgramImageSize);
  EXPECT_NE(TheImageList.Entries[1].find(firstLocation), std::string::npos) << TheImageList.Entries[1];
  EXPECT_FALSE(TheStartupValues.MakeSetup);
  EXPECT_FALSE(TheStartupValues.StoreBitmaps);
  const auto size = static_cast<std::int64_t>(std::filesystem::file_size(saver));
  // The order in the file is program image, stored files, trailer; with files stored the trailer
  // starts beyond the image, yet before the end of the file.
  EXPECT_GT(TheStartupValues.TrailerOffset, TheStartupValues.ProgramImageSize);
  EXPECT_LT(TheStartupValues.TrailerOffset, size);
}

// With nothing stored no bytes lie between image and trailer, so the two offsets are equal, and an
// entry says Location=0. The list is loaded here in configure mode as well, unlike the maker's,
// which depends on the mode.
TEST_F(LoadSettingsTest, ASaverWithoutStoredFilesHasItsTrailerRightAfterTheImage) {
  TheStartupValues.ProgramPath = MakeSaver("", false);
  TheSession.RunMode = RUN_CONFIGURE;
  LoadSettings();
  EXPECT_TRUE(TheStartupValues.IsMadeSaver);
  EXPECT_EQ(TheStartupValues.SaverSection, "Screen Saver.");
  EXPECT_EQ(TheStartupValues.TrailerOffset, TheStartupValues.ProgramImageSize);
  ASSERT_EQ(TheImageList.Count, 2);
  EXPECT_NE(TheImageList.Entries[2].find("Location=0"), std::string::npos);
}

// The fixture turns a run-time error into a C++ exception, which lets the test see one without the
// process ending.
TEST_F(LoadSettingsTest, AnOwnFileThatCannotBeReadIsARunTimeError) {
  struct Case {
    const char* Name;
    std::vector<std::uint8_t> Bytes;
  };
  // An empty Bytes means the file is never written, so that row tests a path that does not exist;
  // the other is a readable file that is no ELF program.
  const Case cases[] = {{"missing", {}}, {"text.bin", {'n', 'o', 't', ' ', 'E', 'L', 'F'}}};
  for (const Case& c : cases) {
    const std::string path = dir_.File(c.Name);
    if (!c.Bytes.empty()) testsupport::WriteBytes(path, c.Bytes);
    TheStartupValues.ProgramPath = path;
    try {
      LoadSettings();
      // Reached only when LoadSettings returns normally.
      ADD_FAILURE() << c.Name << ": no run-time error";
    } catch (const testsupport::RunTimeErrorThrown& e) {
      EXPECT_NE(e.ErrorNumber, 0) << c.Name;
      // The text shown must contain the error's number.
      EXPECT_NE(e.Text.find(std::to_string(e.ErrorNumber)), std::string::npos) << e.Text;
    }
  }
}

}  // namespace
