// Helpers shared by the tests: a temporary directory per test, scoped
// environment variables, the ffmpeg command, and whole-file reads and
// writes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

// A fresh directory, removed with everything in it when the object dies.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& Path() const { return path_; }
  std::string File(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

// Sets (or, with nullopt, unsets) an environment variable for the scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

// Runs the ffmpeg command found when the tests were built with arguments,
// quietly and with nothing on its standard input; true when it succeeded.
bool RunFfmpeg(const std::string& arguments);

std::string ReadText(const std::string& path);
std::vector<std::uint8_t> ReadBytes(const std::string& path);
void WriteText(const std::string& path, const std::string& text);
void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);
// What command, run by /bin/sh, prints on its standard output.
std::string ReadCommandOutput(const std::string& command);

// A small valid BMP file: width x height, 8 bits a pixel, a grey ramp
// palette, pixel (x, y) = (x + y) % 256.
std::vector<std::uint8_t> MakeBmp8(int width, int height);

}  // namespace testsupport
