/*
 * Gives the tests scratch directories, scoped environment changes, shell commands, whole-file
 * reads and writes, and a generated bitmap. The two scope types do their work in the constructor
 * and undo it in the destructor, so cleanup also happens when a test returns early. The readers
 * give an empty result for a file that cannot be opened, so a caller cannot tell that from an
 * empty file.
 */
#include "tests/support/TestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <unistd.h>

namespace testsupport {

TempDir::TempDir() {
  // mkdtemp replaces the X characters in place, so the pattern must be a writable string;
  // afterwards it holds the real name.
  std::string pattern = (std::filesystem::temp_directory_path() / "glimmer-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  // The overload with an error code keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

ScopedEnv::ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
  // The value is copied because the pointer from getenv may not survive the setenv below. An unset
  // variable leaves old_ empty, which the destructor answers by unsetting it again.
  if (const char* old = std::getenv(name)) old_ = old;
  if (value) {
    setenv(name, value->c_str(), 1);
  } else {
    unsetenv(name);
  }
}

ScopedEnv::~ScopedEnv() {
  if (old_) {
    setenv(name_.c_str(), old_->c_str(), 1);
  } else {
    unsetenv(name_.c_str());
  }
}

bool RunFfmpeg(const std::string& arguments) {
  return std::system((std::string(FFMPEG_COMMAND) + " -v error -y -nostdin " + arguments + " </dev/null").c_str()) == 0;
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::uint8_t> ReadBytes(const std::string& path) {
  // Opening at the end makes tellg give the file's size; the seek back to 0 must come before the
  // read.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return {};
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(in.tellg()));
  in.seekg(0);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

void WriteText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadCommandOutput(const std::string& command) {
  std::string text;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return text;
  char chunk[4096];
  std::size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) text.append(chunk, got);
  ::pclose(pipe);
  return text;
}

namespace {
// Low byte first, as BMP fields are stored: 0x0102 becomes 02 01.
void Put16(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  b[at] = v & 0xFF;
  b[at + 1] = (v >> 8) & 0xFF;
}
void Put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = (v >> (8 * i)) & 0xFF;
}
}  // namespace

std::vector<std::uint8_t> MakeBmp8(int width, int height) {
  // BMP rows are padded to a multiple of four bytes: a width of 5 gives a stride of 8.
  const std::uint32_t stride = (static_cast<std::uint32_t>(width) + 3) & ~3u;
  // File header, info header and 256 palette entries of four bytes: pixels start at 1078.
  const std::uint32_t bitsOffset = 14 + 40 + 256 * 4;
  const std::uint32_t size = bitsOffset + stride * static_cast<std::uint32_t>(height);
  std::vector<std::uint8_t> b(size, 0);
  b[0] = 'B';
  b[1] = 'M';
  Put32(b, 2, size);
  Put32(b, 10, bitsOffset);
  Put32(b, 14, 40);
  Put32(b, 18, static_cast<std::uint32_t>(width));
  // A positive height means rows are stored bottom up, so row 0 in the loop below is the lowest
  // one on screen.
  Put32(b, 22, static_cast<std::uint32_t>(height));
  Put16(b, 26, 1);
  Put16(b, 28, 8);
  Put32(b, 34, stride * static_cast<std::uint32_t>(height));
  Put32(b, 46, 256);
  for (int i = 0; i < 256; ++i) {
    // Equal blue, green and red make index i the grey of level i; the fourth byte stays 0.
    b[54 + 4 * i] = b[55 + 4 * i] = b[56 + 4 * i] = static_cast<std::uint8_t>(i);
  }
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      b[bitsOffset + static_cast<std::uint32_t>(y) * stride + static_cast<std::uint32_t>(x)] =
          static_cast<std::uint8_t>((x + y) % 256);
    }
  }
  return b;
}

}  // namespace testsupport
