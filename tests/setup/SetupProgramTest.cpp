// The setup program GMSETUP.EXE: its fields in the built file, the maker's
// patch of them, and the install it then does.
#include "saverfile/ByteSource.h"
#include "saverfile/ElfImage.h"
#include "saverfile/SetupProgram.h"
#include "setup/SetupInstall.h"
#include "tests/saverfile/TinyElf.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <sys/stat.h>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;
using testsupport::ReadBytes;
using testsupport::TempDir;
using testsupport::WriteBytes;

// A made saver standing in for a real one: a small ELF file whose saver
// record's stamp marks it as made, with stored bytes after it.
std::vector<std::uint8_t> MadeSaver(std::uint32_t mark = 2) {
  testsupport::TinyElfOptions options;
  options.Description = "Lake at dusk";
  options.Appended = {'B', 'M', 1, 2, 3};
  testsupport::TinyElf elf = testsupport::MakeTinyElf(options);
  testsupport::Put32(elf.Bytes, elf.RecordOffset + 0xD8 + 4, mark);
  return elf.Bytes;
}

int RunQuietly(const std::string& command) {
  const int status = std::system((command + " >/dev/null 2>&1").c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class SetupProgramTest : public ::testing::Test {
 protected:
  // A copy of the built setup program in the test's folder, beside which
  // the saver lies.
  std::string CopyOfSetup() {
    const std::string copy = Dir.File("GMSETUP.EXE");
    fs::copy_file(GLIMMER_SETUP, copy, fs::copy_options::overwrite_existing);
    return copy;
  }
  TempDir Dir;
};

TEST_F(SetupProgramTest, TheBuiltProgramEndsBeforeItsBlankFields) {
  const std::vector<std::uint8_t> file = ReadBytes(GLIMMER_SETUP);
  ASSERT_EQ(file.size(), SETUP_FIELDS_END);
  const BufferSource source(file);
  const std::optional<ElfFacts> facts = ReadElfFacts(source, ".text");
  ASSERT_TRUE(facts.has_value());
  EXPECT_LE(facts->ImageSize, SETUP_DESCRIPTION_OFFSET);
  for (std::size_t at = facts->ImageSize; at < SETUP_FIELDS_END; ++at) {
    const bool inField = (at >= SETUP_DESCRIPTION_OFFSET && at < SETUP_DESCRIPTION_OFFSET + SETUP_DESCRIPTION_LENGTH) ||
                         at >= SETUP_NAME_OFFSET;
    ASSERT_EQ(file[at], inField ? ' ' : 0) << "offset " << at;
  }
  // Unpatched, it says so and installs nothing.
  EXPECT_EQ(RunQuietly("HOME='" + Dir.Path().string() + "' '" + std::string(GLIMMER_SETUP) + "'"), 1);
  EXPECT_FALSE(fs::exists(Dir.Path() / ".local"));
}

TEST_F(SetupProgramTest, APatchedSetupProgramInstallsItsSaver) {
  const std::string setup = CopyOfSetup();
  WriteBytes(Dir.File("LAKE.SCR"), MadeSaver());
  const SetupPatchResult patched = PatchSetupProgram(setup, "LAKE.SCR", "Lake at dusk, a long description here");
  ASSERT_EQ(patched.Status, SetupPatchStatus::Patched);
  const auto fields = ParseSetupFields(ReadBytes(setup));
  ASSERT_TRUE(fields.has_value());
  EXPECT_EQ(fields->Name, "LAKE.SCR");
  EXPECT_EQ(fields->Description, "Lake at dusk, a long descripti") << "cut to 30 characters";
  const std::vector<std::uint8_t> bytes = ReadBytes(setup);
  EXPECT_EQ(std::string(bytes.begin() + SETUP_NAME_OFFSET, bytes.end()), "LAKE.SCR    ");

  // The program itself, as the user runs it.
  const std::string data = Dir.File("data");
  ASSERT_EQ(RunQuietly("XDG_DATA_HOME='" + data + "' '" + setup + "'"), 0);
  const fs::path installed = fs::path(data) / "glimmer/savers/LAKE.SCR";
  EXPECT_EQ(ReadBytes(installed.string()), MadeSaver());
  EXPECT_EQ(fs::status(installed).permissions() & fs::perms::all, static_cast<fs::perms>(0755));
  for (const auto& entry : fs::directory_iterator(installed.parent_path())) {
    EXPECT_EQ(entry.path().filename(), "LAKE.SCR") << "no temporary file is left";
  }
}

TEST_F(SetupProgramTest, PatchesThatCannotBeMadeWriteNothing) {
  const std::string setup = CopyOfSetup();
  const std::vector<std::uint8_t> before = ReadBytes(setup);
  EXPECT_EQ(PatchSetupProgram(setup, "THIRTEENCHAR.SCR", "x").Status, SetupPatchStatus::NameTooLong);
  EXPECT_EQ(ReadBytes(setup), before);
  EXPECT_EQ(PatchSetupProgram(Dir.File("none.exe"), "A.SCR", "x").Status, SetupPatchStatus::Missing);
  WriteBytes(Dir.File("short.exe"), std::vector<std::uint8_t>(1000, 0));
  EXPECT_EQ(PatchSetupProgram(Dir.File("short.exe"), "A.SCR", "x").Status, SetupPatchStatus::Missing);
  EXPECT_EQ(ReadBytes(Dir.File("short.exe")).size(), 1000u);
}

TEST_F(SetupProgramTest, InstallsRefuseWhatIsNoSaverOfTheirs) {
  struct Case {
    const char* Name;
    const char* PatchedName;  // null: left blank
    bool SaverPresent;
    std::uint32_t Mark;
    const char* Said;
  };
  const Case cases[] = {
      {"blank fields", nullptr, true, 2, "installs no saver yet"},
      {"saver missing", "GONE.SCR", false, 2, "was not found"},
      {"not a made saver", "LAKE.SCR", true, 0, "not a screen saver made with Glimmer"},
      {"a path, not a name", "../LAKE.SCR", true, 2, "is not a file name"},
  };
  for (const Case& c : cases) {
    const std::string setup = CopyOfSetup();
    if (c.PatchedName != nullptr) {
      ASSERT_EQ(PatchSetupProgram(setup, c.PatchedName, "Lake").Status, SetupPatchStatus::Patched) << c.Name;
    }
    fs::remove(Dir.File("LAKE.SCR"));
    if (c.SaverPresent) WriteBytes(Dir.File("LAKE.SCR"), MadeSaver(c.Mark));
    const SetupOutcome outcome = InstallNamedSaver(setup, Dir.File("savers"));
    EXPECT_FALSE(outcome.Installed) << c.Name;
    EXPECT_NE(outcome.Message.find(c.Said), std::string::npos) << c.Name << ": " << outcome.Message;
    EXPECT_FALSE(fs::exists(Dir.File("savers/LAKE.SCR"))) << c.Name;
  }
}

}  // namespace
