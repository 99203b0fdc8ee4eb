// The setup program GMSETUP.EXE: its fields in the built file, the maker's
// copy of it with the fields written, and the install it then does.
#include "desktop/XScreenSaverPrograms.h"
#include "saverfile/ByteSource.h"
#include "saverfile/ElfImage.h"
#include "saverfile/SetupProgram.h"
#include "setup/SetupInstall.h"
#include "tests/saverfile/TinyElf.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;
using testsupport::ReadBytes;
using testsupport::ReadText;
using testsupport::TempDir;
using testsupport::WriteBytes;

// A made saver standing in for a real one: a small ELF file whose saver
// record's stamp marks it as made, with stored bytes after it.
std::vector<std::uint8_t> MadeSaver(std::uint32_t mark = 2) {
  testsupport::TinyElfOptions options;
  options.Description = "Lake at dusk";
  options.Appended = {'B', 'M', 1, 2, 3};
  testsupport::TinyElf elf = testsupport::MakeTinyElf(options);
  // The mark is a 32-bit value 220 bytes into the record, inside its default 232 bytes. The
  // installer accepts 2; the refusal test passes 0 to get a saver that does not count as made.
  testsupport::Put32(elf.Bytes, elf.RecordOffset + 0xD8 + 4, mark);
  return elf.Bytes;
}

// Keeps the shell from splitting or expanding a path. The path itself must hold no single quote,
// which would end the quoting early.
std::string Quoted(const std::string& s) { return "'" + s + "'"; }

// Gives each test its own temporary folder with an empty home in it, and the desktop paths that
// belong to that home. Tests write a setup program into the folder, run it or call the installer
// directly, and then look at what appeared under the home.
class SetupProgramTest : public ::testing::Test {
 protected:
  // The paths the program takes from the same environment.
  void SetUp() override {
    fs::create_directories(Home);
    // RunSetup gives the child process the same two settings, so Paths names the places the
    // program itself will install to.
    const testsupport::ScopedEnv home("HOME", Home);
    const testsupport::ScopedEnv data("XDG_DATA_HOME", std::nullopt);
    std::string error;
    ASSERT_TRUE(DesktopPathsFromEnvironment(&Paths, &error)) << error;
  }
  // The built program, run as the user runs it with the test's home;
  // what it says is kept in Said.
  int RunSetup(const std::string& setup) {
    // The standard error is sent after the standard output into the same file, so Said holds both
    // messages and errors.
    const std::string command = "env -u XDG_DATA_HOME HOME=" + Quoted(Home) + " " + Quoted(setup) + " >" +
                                Quoted(Dir.File("said.txt")) + " 2>&1";
    const int status = std::system(command.c_str());
    Said = ReadText(Dir.File("said.txt"));
    // std::system returns a wait status, not the exit code. A program ended by a signal gives -1,
    // which no expected exit code matches.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // The description has 37 characters on purpose, more than the 30 the field takes, so that the
  // cut can be checked.
  SetupPatchResult Write(const std::vector<std::string>& sources, const std::string& name) {
    return WriteSetupProgram(sources, Dir.File("GMSETUP.EXE"), name, "Lake at dusk, a long description here");
  }

  // Dir has to be declared before Home, whose initializer calls Dir.File: members are initialized
  // in the order of their declaration.
  TempDir Dir;
  std::string Home = Dir.File("home");
  DesktopPaths Paths;
  std::string Said;
};

// Patching writes over bytes of a finished ELF file, so the fields must lie where neither a header
// nor a segment has a claim. The header and the start of the code are checked as used too, which
// shows that Uses does not simply answer false.
TEST_F(SetupProgramTest, TheBuiltProgramLeavesItsBlankFieldsInPaddingNoSegmentUses) {
  const std::vector<std::uint8_t> file = ReadBytes(GLIMMER_SETUP);
  ASSERT_GE(file.size(), SETUP_FIELDS_END);
  const BufferSource source(file);
  const std::optional<ElfFacts> facts = ReadElfFacts(source, ".text");
  ASSERT_TRUE(facts.has_value() && facts->Section.has_value());
  struct Range {
    std::uint64_t Offset, Size;
    bool Used;
  };
  const Range ranges[] = {
      {0, 64, true},                                                     // the ELF header
      {facts->Section->Offset, 16, true},                                // the code
      {SETUP_DESCRIPTION_OFFSET, SETUP_FIELDS_END - SETUP_DESCRIPTION_OFFSET, false},  // the fields
  };
  for (const Range& r : ranges) EXPECT_EQ(facts->Uses(r.Offset, r.Size), r.Used) << r.Offset;
  const auto fields = ParseSetupFields(file);
  ASSERT_TRUE(fields.has_value());
  // A blank name is twelve spaces, the length of a name such as LAKEDUSK.SCR with eight
  // characters, a dot and three more.
  EXPECT_EQ(std::string(file.begin() + SETUP_NAME_OFFSET, file.begin() + SETUP_FIELDS_END), std::string(12, ' '));
  EXPECT_EQ(fields->Description, "");
  // The bytes on both sides of the fields are zero padding, so the fields are not part of some
  // longer run of data.
  EXPECT_EQ(file[SETUP_DESCRIPTION_OFFSET - 1], 0);
  EXPECT_EQ(file[SETUP_FIELDS_END], 0);
  // Unpatched, it says so and installs nothing.
  EXPECT_EQ(RunSetup(GLIMMER_SETUP), 1);
  EXPECT_NE(Said.find("installs no saver yet"), std::string::npos) << Said;
  EXPECT_TRUE(fs::is_empty(Home));
}

TEST_F(SetupProgramTest, TheCopyBesideASaverInstallsItForEveryHost) {
  // The first source does not exist, so the writer has to pass on to the second and report that
  // one as the source used.
  const SetupPatchResult made = Write({Dir.File("none/GMSETUP.EXE"), GLIMMER_SETUP}, "LAKE.SCR");
  ASSERT_EQ(made.Status, SetupPatchStatus::Patched);
  EXPECT_EQ(made.Source, GLIMMER_SETUP);
  const std::string setup = Dir.File("GMSETUP.EXE");
  const auto fields = ParseSetupFields(ReadBytes(setup));
  ASSERT_TRUE(fields.has_value());
  EXPECT_EQ(fields->Name, "LAKE.SCR");
  EXPECT_EQ(fields->Description, "Lake at dusk, a long descripti") << "cut to 30 characters";
  EXPECT_EQ(fs::status(setup).permissions() & fs::perms::all, static_cast<fs::perms>(0755));
  // The fields are overwritten in place, so the copy neither grows nor shrinks.
  EXPECT_EQ(ReadBytes(GLIMMER_SETUP).size(), ReadBytes(setup).size());

  WriteBytes(Dir.File("LAKE.SCR"), MadeSaver());
  ASSERT_EQ(RunSetup(setup), 0) << Said;
  const std::string installed = Paths.SaversDir + "/LAKE.SCR";
  EXPECT_EQ(ReadBytes(installed), MadeSaver());
  EXPECT_EQ(fs::status(installed).permissions() & fs::perms::all, static_cast<fs::perms>(0755));
  const std::vector<XScreenSaverProgram> listed = ReadXScreenSaverPrograms(ReadText(Paths.XScreenSaverFile));
  ASSERT_EQ(listed.size(), 1u);
  // The listed name is the description in the saver's own record, not the longer one written into
  // the setup program.
  EXPECT_EQ(listed[0].Name, "Lake at dusk");
  EXPECT_EQ(listed[0].Command, installed + " --root");
  // The theme's file name comes from the saver's: LAKE.SCR becomes lake-scr, in lower case and
  // with a dash for the dot.
  const std::string theme = ReadText(Paths.ThemesDir + "/glimmer-lake-scr.desktop");
  // The line breaks at both ends make this match a whole line, so extra arguments after --root
  // would fail.
  EXPECT_NE(theme.find("\nExec=" + installed + " --root\n"), std::string::npos) << theme;
  // It says what it did, as glimmer-desktop install does.
  EXPECT_EQ(Said, "GMSETUP.EXE: " + InstallReport(Paths, InstalledSaver{"Lake at dusk", installed,
                                                                         Paths.ThemesDir + "/glimmer-lake-scr.desktop",
                                                                         true}));
}

TEST_F(SetupProgramTest, CopiesThatCannotBeMadeSayWhyAndLeaveTheTargetAlone) {
  WriteBytes(Dir.File("short.exe"), std::vector<std::uint8_t>(1000, 0));
  // A folder already standing at the target path makes the final write fail with EISDIR.
  fs::create_directories(Dir.File("folder/GMSETUP.EXE"));
  struct Case {
    const char* Name;
    std::vector<std::string> Sources;
    std::string SaverName;
    std::string Target;
    SetupPatchStatus Status;
    int Error;
  };
  // Error carries an errno value where the system refused something, and 0 where the writer's own
  // rules did. The first name has 16 characters, four more than the field holds.
  const Case cases[] = {
      {"name too long", {GLIMMER_SETUP}, "THIRTEENCHAR.SCR", "GMSETUP.EXE", SetupPatchStatus::NameTooLong, 0},
      {"no source", {Dir.File("none.exe")}, "A.SCR", "GMSETUP.EXE", SetupPatchStatus::Missing, ENOENT},
      {"source too short", {Dir.File("short.exe")}, "A.SCR", "GMSETUP.EXE", SetupPatchStatus::Unreadable, 0},
      {"target is a folder", {GLIMMER_SETUP}, "A.SCR", "folder/GMSETUP.EXE", SetupPatchStatus::Unwritable, EISDIR},
  };
  for (const Case& c : cases) {
    const SetupPatchResult made = WriteSetupProgram(c.Sources, Dir.File(c.Target), c.SaverName, "x");
    EXPECT_EQ(made.Status, c.Status) << c.Name;
    EXPECT_EQ(made.Error, c.Error) << c.Name;
    // Holds both for a target that was not created and for the one that is a folder.
    EXPECT_FALSE(fs::is_regular_file(Dir.File(c.Target))) << c.Name;
  }
  EXPECT_EQ(ReadBytes(Dir.File("short.exe")).size(), 1000u);
  EXPECT_EQ(fs::directory_iterator(Dir.File("folder"))->path().filename(), "GMSETUP.EXE") << "no temporary file left";
}

TEST_F(SetupProgramTest, InstallsRefuseWhatIsNoSaverOfTheirs) {
  struct Case {
    const char* Name;
    const char* PatchedName;  // null: left blank
    bool SaverPresent;
    std::uint32_t Mark;
    const char* Said;
  };
  // Each case has one reason to be refused. "../LAKE.SCR" has 11 characters and fits the field, so
  // patching accepts it and the refusal has to come from the install.
  const Case cases[] = {
      {"blank fields", nullptr, true, 2, "installs no saver yet"},
      {"saver missing", "GONE.SCR", false, 2, "cannot be opened"},
      {"not a made saver", "LAKE.SCR", true, 0, "not a screen saver made with Glimmer"},
      {"a path, not a name", "../LAKE.SCR", true, 2, "is not a file name"},
  };
  for (const Case& c : cases) {
    const std::string setup = Dir.File("GMSETUP.EXE");
    // A fresh copy for each case, because the blank-field case needs an unpatched program and the
    // others would start from the name written before.
    fs::copy_file(GLIMMER_SETUP, setup, fs::copy_options::overwrite_existing);
    if (c.PatchedName != nullptr) {
      // The source and the target are the same file here, so the writer must have read the source
      // before it replaces the target.
      ASSERT_EQ(WriteSetupProgram({setup}, setup, c.PatchedName, "Lake").Status, SetupPatchStatus::Patched) << c.Name;
    }
    // Removes the saver of the case before, so that SaverPresent alone decides whether one is
    // there.
    fs::remove(Dir.File("LAKE.SCR"));
    if (c.SaverPresent) WriteBytes(Dir.File("LAKE.SCR"), MadeSaver(c.Mark));
    const SetupOutcome outcome = InstallNamedSaver(setup, Paths);
    EXPECT_FALSE(outcome.Installed) << c.Name;
    EXPECT_NE(outcome.Message.find(c.Said), std::string::npos) << c.Name << ": " << outcome.Message;
    // The home is shared by the cases, so a refused install that left even an empty folder behind
    // would show here.
    EXPECT_TRUE(fs::is_empty(Home)) << c.Name;
  }
}

}  // namespace
