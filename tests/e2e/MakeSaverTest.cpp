// The built programs themselves: glimmer-make makes a saver from the
// glimmer beside it, and glimmer carries its built-in picture.
#include "saverfile/SaverLayout.h"
#include "tests/e2e/HeadlessRun.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using testsupport::ReadBytes;
using testsupport::TempDir;

std::uint32_t Word(const std::vector<std::uint8_t>& b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
         (static_cast<std::uint32_t>(b[at + 2]) << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

using e2e::RunCommand;

using e2e::Quoted;

TEST(MakeSaverTest, GlimmerMakeWritesTheRecordTheStoredFilesAndTheTrailer) {
  TempDir dir;
  const auto one = testsupport::MakeBmp8(16, 8);
  const auto two = testsupport::MakeBmp8(7, 5);
  testsupport::WriteBytes(dir.File("one.bmp"), one);
  testsupport::WriteBytes(dir.File("two.bmp"), two);
  const std::string saver = dir.File("TWO.SCR");
  ASSERT_EQ(RunCommand(Quoted(GLIMMER_MAKE) + " " + Quoted(saver) + " 'Two Pictures' " +
                Quoted(dir.File("one.bmp")) + " " + Quoted(dir.File("two.bmp") + ",255,0,0,1,1,Flip")),
            0);

  const auto bytes = ReadBytes(saver);
  const auto layout = ParseProgramLayout(bytes);
  ASSERT_TRUE(layout);
  const auto imageSize = static_cast<std::size_t>(layout->ImageSize);
  const auto section = static_cast<std::size_t>(layout->SectionOffset);

  // Description entry: length byte 9 + 12, "SCRNSAVE ", the text, zeros.
  EXPECT_EQ(bytes[section], 9 + 12);
  EXPECT_EQ(std::string(bytes.begin() + section + 1, bytes.begin() + section + 22), "SCRNSAVE Two Pictures");
  EXPECT_EQ(bytes[section + 22], 0);
  // Stamp: word 1 marks a made saver, word 3 is the trailer's offset.
  const std::size_t stamp = section + 0xD8;
  EXPECT_EQ(Word(bytes, stamp + 4), 2u);
  const std::size_t trailer = Word(bytes, stamp + 12);
  EXPECT_EQ(trailer, imageSize + one.size() + two.size());

  // The stored files, whole and in order, right after the program image.
  EXPECT_TRUE(std::equal(one.begin(), one.end(), bytes.begin() + static_cast<std::ptrdiff_t>(imageSize)));
  EXPECT_TRUE(std::equal(two.begin(), two.end(), bytes.begin() + static_cast<std::ptrdiff_t>(imageSize + one.size())));

  // The trailer: the marker, then one CR LF line per entry ending in its Location.
  const std::string text(bytes.begin() + static_cast<std::ptrdiff_t>(trailer), bytes.end());
  const std::string expected = std::string("\r\n\x01") + dir.File("one.bmp") + ",0,0,0,10,10,,FloatingLocation=" +
                               std::to_string(imageSize) + "\r\n" + dir.File("two.bmp") +
                               ",255,0,0,1,1,FlipLocation=" + std::to_string(imageSize + one.size()) + "\r\n";
  EXPECT_EQ(text, expected);
}

TEST(MakeSaverTest, GlimmerMakeRefusesBadInputWithoutWritingAFile) {
  TempDir dir;
  testsupport::WriteBytes(dir.File("one.bmp"), testsupport::MakeBmp8(4, 4));
  std::string fiftyOne;
  for (int i = 0; i < 51; ++i) fiftyOne += " " + Quoted(dir.File("one.bmp"));
  const std::string out = Quoted(dir.File("OUT.SCR"));
  const std::string cases[] = {
      Quoted(GLIMMER_MAKE) + " " + out + " 'x' " + Quoted(dir.File("missing.bmp")),
      Quoted(GLIMMER_MAKE) + " " + out + " 'x'" + fiftyOne,
      Quoted(GLIMMER_MAKE) + " " + out,
  };
  for (const std::string& command : cases) {
    EXPECT_NE(RunCommand(command), 0) << command;
    EXPECT_TRUE(ReadBytes(dir.File("OUT.SCR")).empty()) << command;
  }
}

// The size of the first ".gmsave-" file in dir, if there is one.
std::optional<std::uintmax_t> PartialSaveSize(const std::filesystem::path& dir) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
    if (entry.path().filename().string().rfind(".gmsave-", 0) == 0) {
      const std::uintmax_t size = entry.file_size(error);
      return error ? 0 : size;
    }
  }
  return std::nullopt;
}

TEST(MakeSaverTest, GlimmerMakeKilledWhileWritingLeavesNoPartialFile) {
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    TempDir dir;
    // A sparse BMP of 1 GiB: its copy takes far longer than the test
    // needs to see it begin, and only the part written takes disk space.
    const std::string big = dir.File("big.bmp");
    testsupport::WriteBytes(big, testsupport::MakeBmp8(4, 4));
    std::filesystem::resize_file(big, std::uintmax_t{1} << 30);
    const std::string saver = dir.File("OUT.SCR");
    testsupport::WriteText(saver, "the saver made before");

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const int null = ::open("/dev/null", O_WRONLY);
      ::dup2(null, 1);
      ::dup2(null, 2);
      std::signal(signal, SIG_DFL);
      ::execl(GLIMMER_MAKE, "glimmer-make", saver.c_str(), "Big", big.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    // Killed once the partial file has some of the program image in it.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (PartialSaveSize(dir.Path()).value_or(0) == 0 && std::chrono::steady_clock::now() < giveUp) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_GT(PartialSaveSize(dir.Path()).value_or(0), 0u) << "signal " << signal;
    ::kill(child, signal);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << "signal " << signal << ", status " << status;
    EXPECT_FALSE(PartialSaveSize(dir.Path())) << "signal " << signal;
    EXPECT_EQ(testsupport::ReadText(saver), "the saver made before") << "signal " << signal;
  }
}

TEST(MakeSaverTest, GlimmerMakeNeverReplacesItselfOrTheGlimmerItCopies) {
  TempDir dir;
  testsupport::WriteBytes(dir.File("one.bmp"), testsupport::MakeBmp8(4, 4));
  // Copies, so that a fault would replace only them.
  const std::string make = dir.File("glimmer-make");
  const std::string glimmer = dir.File("glimmer");
  std::filesystem::copy_file(GLIMMER_MAKE, make);
  std::filesystem::copy_file(GLIMMER_EXECUTABLE, glimmer);
  std::filesystem::permissions(make, std::filesystem::perms(0755));
  std::filesystem::create_hard_link(glimmer, dir.File("also-glimmer"));
  const auto makeBytes = ReadBytes(make);
  const auto glimmerBytes = ReadBytes(glimmer);
  // glimmer-make itself comes last: replaced, it would be a saver.
  for (const std::string& output : {glimmer, dir.File("also-glimmer"), make}) {
    EXPECT_EQ(RunCommand("timeout 60 " + Quoted(make) + " " + Quoted(output) + " Self " + Quoted(dir.File("one.bmp"))), 1)
        << output;
  }
  EXPECT_TRUE(ReadBytes(make) == makeBytes);
  EXPECT_TRUE(ReadBytes(glimmer) == glimmerBytes);
  EXPECT_FALSE(PartialSaveSize(dir.Path()));
}

TEST(MakeSaverTest, TheMakerCarriesAWholeBmpFromItsImageSizeToItsEnd) {
  const auto bytes = ReadBytes(GLIMMER_EXECUTABLE);
  const auto layout = ParseProgramLayout(bytes);
  ASSERT_TRUE(layout);
  const auto at = static_cast<std::size_t>(layout->ImageSize);
  ASSERT_GT(bytes.size(), at + 54);
  EXPECT_EQ(bytes[at], 'B');
  EXPECT_EQ(bytes[at + 1], 'M');
  EXPECT_EQ(Word(bytes, at + 2), bytes.size() - at);  // the file header's size field
  EXPECT_EQ(Word(bytes, at + 14), 40u);                // information header
  EXPECT_EQ(Word(bytes, at + 18), 320u);
  EXPECT_EQ(Word(bytes, at + 22), 200u);
  EXPECT_EQ(bytes[at + 28], 8);                        // 256 colours
}

}  // namespace
