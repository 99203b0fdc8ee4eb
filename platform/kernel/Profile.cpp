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

// Whether a name comes back from the file as it was written: a section's
// header ends at its first ']', a key ends at its first '=' and a line
// that starts with ';' or '[' holds no key; a line break ends any line.
bool NameReadsBack(std::string_view name, bool isSection) {
  if (name.find_first_of("\r\n") != std::string_view::npos) return false;
  if (isSection) return name.find(']') == std::string_view::npos;
  const std::size_t first = name.find_first_not_of(" \t");
  const bool opensOtherLine = first != std::string_view::npos && (name[first] == ';' || name[first] == '[');
  return name.find('=') == std::string_view::npos && !opensOtherLine;
}

// Removes the section, or sets (a null value: deletes) each key of it, in
// one replacement of the file. Nothing is written when nothing changes.
BOOL EditProfile(const char* section, const std::vector<ProfileKey>& keys, bool removeSection,
                 const char* fileName) {
  bool namesFit = section != nullptr && fileName != nullptr && NameReadsBack(section, true);
  for (const ProfileKey& entry : keys) namesFit = namesFit && entry.Key != nullptr && NameReadsBack(entry.Key, false);
  if (!namesFit) {
    errno = EINVAL;
    return FALSE;
  }
  const bool onlyDeletes = removeSection || std::all_of(keys.begin(), keys.end(), [](const ProfileKey& entry) {
                             return entry.Value == nullptr;
                           });

  const std::string path = ProfilePath(fileName);
  // Another program (a saver, the maker) may be changing the same file:
  // the read and the replacement must not overlap with its own.
  const kernel::FileLock lock(path);
  if (!lock.Held()) return FALSE;
  int error = 0;
  std::optional<std::string> text = kernel::ReadFileContents(path, &error);
  if (!text) {
    // A file that is there but cannot be read must not be overwritten.
    if (error != ENOENT) {
      errno = error;
      return FALSE;
    }
    if (onlyDeletes) return TRUE;  // nothing to delete
    text.emplace();
  }

  kernel::ProfileDocument document(std::move(*text));
  bool changed = removeSection && document.RemoveSection(section);
  for (const ProfileKey& entry : keys) {
    const bool keyChanged =
        entry.Value == nullptr ? document.RemoveKey(section, entry.Key) : document.Set(section, entry.Key, entry.Value);
    changed = changed || keyChanged;
  }
  // A value that is already there costs no new copy and no flush.
  if (!changed) return TRUE;
  return kernel::ReplaceFileContents(path, document.Text(), NEW_PROFILE_MODE) ? TRUE : FALSE;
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
  if (section == nullptr) {
    if (key == nullptr && value == nullptr) return TRUE;  // the flush: there is no cache
    errno = EINVAL;
    return FALSE;
  }
  if (key == nullptr) return EditProfile(section, {}, true, fileName);
  return WritePrivateProfileKeys(section, {{key, value}}, fileName);
}

BOOL WritePrivateProfileKeys(const char* section, const std::vector<ProfileKey>& keys, const char* fileName) {
  return EditProfile(section, keys, false, fileName);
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
