// The profile functions: each call reads the file once, and a write
// replaces it as a whole (FileContents.h), so no cache is kept and the
// flush call has nothing to do. A write holds the file's lock from its
// read to its replacement.
#include "platform/kernel/Profile.h"

#include "platform/kernel/FileContents.h"
#include "platform/kernel/ProfileDocument.h"
#include "platform/kernel/WindowsDirectory.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string_view>

#include <sys/stat.h>

namespace {

// CONTROL.INI holds the screen-saver password, so a new profile file is
// for its owner's eyes only.
constexpr mode_t NEW_PROFILE_MODE = 0600;

std::optional<std::string> ReadValue(const char* section, const char* key, const char* fileName) {
  if (section == nullptr || key == nullptr || fileName == nullptr) return std::nullopt;
  int error = 0;
  std::optional<std::string> text = kernel::ReadFileContents(ProfilePath(fileName), &error);
  if (!text) return std::nullopt;
  return kernel::ProfileDocument(std::move(*text)).Find(section, key);
}

int CopyOut(std::string_view text, char* buffer, int bufferSize) {
  if (buffer == nullptr || bufferSize <= 0) return 0;
  const std::size_t count = std::min(text.size(), static_cast<std::size_t>(bufferSize - 1));
  std::memcpy(buffer, text.data(), count);
  buffer[count] = '\0';
  return static_cast<int>(count);
}

// Blanks, an optional minus sign, then decimal digits up to the first
// other character. The arithmetic is UINT's, so "-3" comes back as the
// UINT that a caller casts to int to see -3, as on Windows.
UINT LeadingInteger(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  const bool negative = i < text.size() && text[i] == '-';
  if (negative) ++i;
  UINT value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10u + static_cast<UINT>(text[i] - '0');
  }
  return negative ? 0u - value : value;
}

}  // namespace

std::string ProfilePath(const char* fileName) {
  const std::string name = fileName == nullptr ? std::string() : std::string(fileName);
  if (name.find('/') != std::string::npos) return name;
  return WindowsDirectory() + name;
}

int GetPrivateProfileString(const char* section, const char* key, const char* defaultValue, char* buffer,
                            int bufferSize, const char* fileName) {
  const std::optional<std::string> value = ReadValue(section, key, fileName);
  if (value) return CopyOut(*value, buffer, bufferSize);
  return CopyOut(defaultValue == nullptr ? "" : defaultValue, buffer, bufferSize);
}

UINT GetPrivateProfileInt(const char* section, const char* key, int defaultValue, const char* fileName) {
  const std::optional<std::string> value = ReadValue(section, key, fileName);
  return value ? LeadingInteger(*value) : static_cast<UINT>(defaultValue);
}

BOOL WritePrivateProfileString(const char* section, const char* key, const char* value, const char* fileName) {
  if (section == nullptr) return key == nullptr && value == nullptr ? TRUE : FALSE;
  if (fileName == nullptr) return FALSE;

  const std::string path = ProfilePath(fileName);
  // Another program (a saver, the maker) may be changing the same file:
  // the read and the replacement must not overlap with its own.
  const kernel::FileLock lock(path);
  if (!lock.Held()) return FALSE;
  int error = 0;
  std::optional<std::string> text = kernel::ReadFileContents(path, &error);
  if (!text) {
    // A file that is there but cannot be read must not be overwritten.
    if (error != ENOENT) return FALSE;
    if (key == nullptr || value == nullptr) return TRUE;  // nothing to delete
    text.emplace();
  }

  kernel::ProfileDocument document(std::move(*text));
  bool changed = true;
  if (key == nullptr) {
    changed = document.RemoveSection(section);
  } else if (value == nullptr) {
    changed = document.RemoveKey(section, key);
  } else {
    document.Set(section, key, value);
  }
  if (!changed) return TRUE;
  return kernel::ReplaceFileContents(path, document.Text(), NEW_PROFILE_MODE) ? TRUE : FALSE;
}

int GetProfileString(const char* section, const char* key, const char* defaultValue, char* buffer,
                     int bufferSize) {
  return GetPrivateProfileString(section, key, defaultValue, buffer, bufferSize, "WIN.INI");
}

UINT GetProfileInt(const char* section, const char* key, int defaultValue) {
  return GetPrivateProfileInt(section, key, defaultValue, "WIN.INI");
}

BOOL WriteProfileString(const char* section, const char* key, const char* value) {
  return WritePrivateProfileString(section, key, value, "WIN.INI");
}

BOOL KeepProfilePrivate(const char* fileName) {
  return ::chmod(ProfilePath(fileName).c_str(), NEW_PROFILE_MODE) == 0 ? TRUE : FALSE;
}
