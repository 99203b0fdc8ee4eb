// Private-profile files: the input's first line is "section|key|value",
// the rest is the file. The key is read, written and read again; a value
// written under plain names must read back as written.
#include "fuzz/FuzzSupport.h"
#include "platform/kernel/Profile.h"
#include "platform/kernel/WindowsDirectory.h"

#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr const char* FILE_NAME = "FUZZ.INI";

// Letters, digits, '.', '_' and inner blanks: names a file written by the
// program could hold.
bool IsPlainName(const std::string& name) {
  if (name.empty() || name.front() == ' ' || name.back() == ' ') return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '_' || c == ' ';
  });
}

std::string Read(const std::string& section, const std::string& key, int bufferSize) {
  // A buffer of exactly its size, so a write past it is caught.
  std::vector<char> buffer(static_cast<std::size_t>(bufferSize));
  const int length =
      GetPrivateProfileString(section.c_str(), key.c_str(), "-", buffer.data(), bufferSize, FILE_NAME);
  if (length < 0 || length >= bufferSize || buffer[static_cast<std::size_t>(length)] != '\0') std::abort();
  return std::string(buffer.data(), static_cast<std::size_t>(length));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = [] {
    const std::string dir = fuzzsupport::TempPath("windir");
    std::filesystem::create_directories(dir);
    setenv("GLIMMER_WINDIR", dir.c_str(), 1);
    ResetWindowsDirectory();
    return dir + "/" + FILE_NAME;
  }();
  const auto* text = reinterpret_cast<const char*>(data);
  const char* lineEnd = static_cast<const char*>(std::memchr(text, '\n', size));
  if (lineEnd == nullptr) return 0;
  const std::string names(text, lineEnd);
  fuzzsupport::WriteFile(path, data + (lineEnd + 1 - text), size - static_cast<std::size_t>(lineEnd + 1 - text));
  const std::size_t bar1 = names.find('|');
  const std::size_t bar2 = bar1 == std::string::npos ? std::string::npos : names.find('|', bar1 + 1);
  if (bar2 == std::string::npos) return 0;
  const std::string section = names.substr(0, bar1);
  const std::string key = names.substr(bar1 + 1, bar2 - bar1 - 1);
  const std::string value = names.substr(bar2 + 1);

  const int bufferSize = 1 + static_cast<int>(size % 97);
  Read(section, key, bufferSize);
  GetPrivateProfileInt(section.c_str(), key.c_str(), 7, FILE_NAME);
  WritePrivateProfileString(section.c_str(), key.c_str(), value.c_str(), FILE_NAME);
  Read(section, key, 300);
  if (IsPlainName(section) && IsPlainName(key)) {
    if (!WritePrivateProfileString(section.c_str(), key.c_str(), "v123", FILE_NAME)) std::abort();
    if (Read(section, key, 300) != "v123") std::abort();
    WritePrivateProfileString(section.c_str(), key.c_str(), nullptr, FILE_NAME);
    if (Read(section, key, 300) != "-") std::abort();
  }
  WritePrivateProfileString(section.c_str(), nullptr, nullptr, FILE_NAME);
  return 0;
}
