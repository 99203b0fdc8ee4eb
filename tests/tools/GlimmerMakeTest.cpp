/*
 * Runs RunGlimmerMake inside the test process on a tiny ELF program and small bitmaps in a
 * temporary directory, and checks the exit status, both message streams and the saver it writes.
 * The fixture lays out the input files anew for each test, and Run fills its two streams. Tests of
 * successful runs read the written file back through ParseProgramLayout and compare the trailer or
 * the description with texts built by hand. Tests of refusals look for the message and make sure
 * that no output file has appeared.
 */
#include "saverfile/SaverLayout.h"
#include "tests/saverfile/TinyElf.h"
#include "tests/support/TestSupport.h"
#include "tools/glimmer-make/GlimmerMake.h"

#include "platform/kernel/Utf8.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using Bytes = std::vector<std::uint8_t>;

// The 32-bit value 12 bytes past StampOffset is taken as the file offset of the trailer, and
// everything from there to the end of the file is returned. A file without a layout gives a text
// that no expected trailer equals, so the comparison fails with a readable message.
std::string TrailerOf(const std::string& path) {
  const Bytes made = testsupport::ReadBytes(path);
  const std::optional<ProgramLayout> layout = ParseProgramLayout(made);
  if (!layout) return "<no layout>";
  const std::uint32_t trailer = testsupport::Get32(made, static_cast<std::size_t>(layout->StampOffset) + 12);
  return std::string(made.begin() + trailer, made.end());
}

class GlimmerMakeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::WriteBytes(program_, testsupport::MakeTinyElf().Bytes);
    testsupport::WriteBytes(dir_.File("one.bmp"), testsupport::MakeBmp8(5, 3));
    testsupport::WriteBytes(dir_.File("two.bmp"), testsupport::MakeBmp8(7, 4));
  }

  // Both streams are emptied first, so a test that calls this several times sees only the messages
  // of the latest run.
  int Run(const std::vector<std::string>& args) {
    out_.str("");
    err_.str("");
    return RunGlimmerMake(args, program_, out_, err_);
  }

  // Must stay ahead of program_ and output_: members are initialised in the order of their
  // declaration, and both of those call dir_.File.
  testsupport::TempDir dir_;
  std::string program_ = dir_.File("glimmer");
  std::string output_ = dir_.File("made.scr");
  std::ostringstream out_, err_;
};

TEST_F(GlimmerMakeTest, PlainPathsGetTheSettingsOfANewEntry) {
  ASSERT_EQ(Run({output_, "Two Pictures", dir_.File("one.bmp"), dir_.File("two.bmp")}), 0) << err_.str();
  EXPECT_EQ(err_.str(), "");
  EXPECT_NE(out_.str().find(output_), std::string::npos);
  EXPECT_NE(out_.str().find("2 entries"), std::string::npos);
  const std::string trailer = TrailerOf(output_);
  // The first stored file begins where the program's image ends, so its Location is this size. The
  // second one follows directly, at this size plus the length of the first bitmap.
  const std::size_t image = testsupport::MakeTinyElf().ImageSize;
  // The trailer opens with a line break and a byte of value 1, then holds one line per entry. A
  // plain path gets 0,0,0 for black, 10 seconds and a delay of 10, and the word Floating.
  EXPECT_EQ(trailer, "\r\n\x01" + dir_.File("one.bmp") + ",0,0,0,10,10,,FloatingLocation=" + std::to_string(image) +
                         "\r\n" + dir_.File("two.bmp") + ",0,0,0,10,10,,FloatingLocation=" +
                         std::to_string(image + testsupport::MakeBmp8(5, 3).size()) + "\r\n");
}

TEST_F(GlimmerMakeTest, EntryTextsAreKeptAndRelativePathsMadeAbsolute) {
  const std::filesystem::path before = std::filesystem::current_path();
  // The relative names below resolve against the working directory, which belongs to the whole
  // process. It is put back before the first ASSERT, because a failing ASSERT leaves the test at
  // once and later tests would start in the wrong folder.
  std::filesystem::current_path(dir_.Path());
  // The option stands between two entries on purpose, since it is accepted among the operands and
  // counts for the entries before it too: both get Location=0. The first entry keeps its own
  // numbers and options, the second gets the defaults.
  const int status = Run({"made.scr", "Mixed", "one.bmp,1,2,3,4,5,Flip,Centered", "--no-store", "two.bmp"});
  std::filesystem::current_path(before);
  ASSERT_EQ(status, 0) << err_.str();
  EXPECT_EQ(TrailerOf(output_), "\r\n\x01" + dir_.File("one.bmp") + ",1,2,3,4,5,Flip,CenteredLocation=0\r\n" +
                                    dir_.File("two.bmp") + ",0,0,0,10,10,,FloatingLocation=0\r\n");
}

// The description names the saver's settings section: it is stored
// without blanks at its ends, also where the cut to 30 made one.
TEST_F(GlimmerMakeTest, TheDescriptionIsStoredTrimmedAndCutWithAWarning) {
  // In the second case the 30th byte is a blank: the cut leaves 30 bytes and the trimming 29. The
  // last case also has a blank as byte 30, but with characters of two and three bytes before it.
  const struct {
    std::string Given;
    std::string Stored;
    bool Warned;
  } cases[] = {
      {"  Lakes  ", "Lakes", false},
      {"Summer holiday at the seaside 2024", "Summer holiday at the seaside", true},
      {std::string(30, 'd') + "-too-long", std::string(30, 'd'), true},
      // UTF-8: the cut ends between characters (ü would need bytes 30 and 31).
      {std::string(29, 'd') + "\xC3\xBC" "ber", std::string(29, 'd'), true},
      {"Ferien K\xC3\xBCste \xE2\x80\x93 M\xC3\xB6we \xC3\xBC" "ber D\xC3\xBCne",
       "Ferien K\xC3\xBCste \xE2\x80\x93 M\xC3\xB6we \xC3\xBC" "ber", true},
  };
  for (const auto& c : cases) {
    // The cases share one output path, so from the second case on this also needs an existing
    // saver to be replaced.
    ASSERT_EQ(Run({output_, c.Given, dir_.File("one.bmp")}), 0) << err_.str();
    EXPECT_EQ(err_.str().find("warning") != std::string::npos, c.Warned) << c.Given << ": " << err_.str();
    const std::optional<ProgramLayout> layout = ParseProgramLayout(testsupport::ReadBytes(output_));
    ASSERT_TRUE(layout);
    EXPECT_EQ(ReadOwnDescription(output_, layout->DescriptionOffset), c.Stored) << c.Given;
    // In the last case the stored text has 29 bytes but 24 characters, so a count of bytes in the
    // message would be noticed.
    if (c.Warned) {
      // The warning counts characters, not bytes.
      const std::string said = "cut to " + std::to_string(utf8::Count(c.Stored)) + " characters";
      EXPECT_NE(err_.str().find(said), std::string::npos) << err_.str();
    }
  }
}

// Each case has one thing wrong, and its message must name that thing. Wrong command lines end
// with EXIT_USAGE, input that is refused ends with 1.
TEST_F(GlimmerMakeTest, RefusesBadInvocationsBeforeWritingAnything) {
  testsupport::WriteText(dir_.File("notes.txt"), "not a program");
  ASSERT_EQ(::mkfifo(dir_.File("fifo").c_str(), 0600), 0);
  // "co" exists, so that a path cut at its comma would name a file.
  testsupport::WriteBytes(dir_.File("co"), testsupport::MakeBmp8(2, 2));
  testsupport::WriteBytes(dir_.File("co,mma.bmp"), testsupport::MakeBmp8(2, 2));
  testsupport::WriteText(dir_.File("empty.bmp"), "");
  std::vector<std::string> tooMany = {output_, "Many"};
  // One more than the limit of 50. The file itself is usable, so the number of entries is the only
  // reason to refuse.
  for (int i = 0; i < 51; ++i) tooMany.push_back(dir_.File("one.bmp"));
  const struct {
    const char* Name;
    std::vector<std::string> Args;
    // Differs from program_ only where the program to copy is itself missing or is a text file.
    std::string Program;
    int Status;
    const char* Message;
  } cases[] = {
      {"no arguments", {}, program_, EXIT_USAGE, "usage:"},
      {"no entry", {output_, "Desc"}, program_, EXIT_USAGE, "usage:"},
      {"unknown option", {"--store-all", output_, "Desc", dir_.File("one.bmp")}, program_, EXIT_USAGE, "--store-all"},
      {"missing file", {output_, "Desc", dir_.File("one.bmp"), dir_.File("gone.bmp")}, program_, 1, "gone.bmp"},
      {"entry names no file", {output_, "Desc", ",0,0,0,1,1,Floating"}, program_, 1, "names no file"},
      {"entry is a directory", {output_, "Desc", dir_.Path().string()}, program_, 1, "is not a file"},
      {"path with a comma", {output_, "Desc", dir_.File("co,mma.bmp")}, program_, 1,
       "co,mma.bmp (entry 1) has a comma in its path"},
      {"missing path with a comma", {output_, "Desc", dir_.File("one.bmp"), dir_.File("co,mma2.bmp")}, program_, 1,
       "entry 2 is neither a file nor an entry text"},
      {"entry with a comma in its path", {output_, "Desc", dir_.File("co,mma.bmp") + ",0,0,0,1,1"}, program_, 1,
       "entry 1 is neither a file nor an entry text"},
      {"empty file", {output_, "Desc", dir_.File("empty.bmp") + ",0,0,0,1,1"}, program_, 1, "empty.bmp (entry 1) is empty"},
      {"neither picture nor movie", {output_, "Desc", dir_.File("notes.txt")}, program_, 1,
       "notes.txt (entry 1) is neither a picture (BMP, JPEG, PNG, GIF, WebP, TIFF) nor a movie (AVI, MP4, MKV, "
       "WebM, MOV)"},
      {"51 entries", tooMany, program_, 1, "at most 50"},
      {"description with ']'", {output_, "My]Saver", dir_.File("one.bmp")}, program_, 1,
       "the description \"My]Saver\" cannot be used: a ']' would end the name of the saver's settings section"},
      {"description with a line break", {output_, "My\nSaver", dir_.File("one.bmp")}, program_, 1,
       "a line break or other control character"},
      {"no glimmer", {output_, "Desc", dir_.File("one.bmp")}, dir_.File("nowhere/glimmer"), 1, "cannot read the Glimmer program"},
      {"glimmer is no program", {output_, "Desc", dir_.File("one.bmp")}, dir_.File("notes.txt"), 1, "is not a Glimmer program"},
      {"output is a FIFO", {dir_.File("fifo"), "Desc", dir_.File("one.bmp")}, program_, 1, "is a FIFO, not a regular file"},
      {"output is the glimmer copied", {program_, "Desc", dir_.File("one.bmp")}, program_, 1,
       "is the Glimmer program the saver is made from"},
  };
  // The checks are EXPECTs, so a case that fails does not keep the following ones from running.
  for (const auto& c : cases) {
    // Run is not used here because it always passes program_, while some cases need another
    // program path.
    std::ostringstream out, err;
    EXPECT_EQ(RunGlimmerMake(c.Args, c.Program, out, err), c.Status) << c.Name;
    EXPECT_NE(err.str().find(c.Message), std::string::npos) << c.Name << ": " << err.str();
    EXPECT_EQ(out.str(), "") << c.Name;
    EXPECT_FALSE(std::filesystem::exists(output_)) << c.Name;
  }
}

// The operand pic.bmp holds no comma, but the absolute path stored in the saver would. The check
// must therefore look at the path after it was made absolute, and the message shows that longer
// path.
TEST_F(GlimmerMakeTest, ARelativePathInAFolderWithACommaIsRefused) {
  const std::string folder = dir_.File("a,b");
  std::filesystem::create_directory(folder);
  testsupport::WriteBytes(folder + "/pic.bmp", testsupport::MakeBmp8(2, 2));
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(folder);
  const int status = Run({output_, "Desc", "pic.bmp"});
  std::filesystem::current_path(before);
  EXPECT_EQ(status, 1);
  EXPECT_NE(err_.str().find(folder + "/pic.bmp (entry 1) has a comma"), std::string::npos) << err_.str();
  EXPECT_FALSE(std::filesystem::exists(output_));
}

// Help asked for is a success and needs no operands, unlike the same usage text after a wrong
// command line, which goes to err.
TEST_F(GlimmerMakeTest, HelpGoesToStandardOutput) {
  EXPECT_EQ(Run({"--help"}), 0);
  EXPECT_NE(out_.str().find("usage:"), std::string::npos);
}

}  // namespace
