// Private-profile (INI) files with the Windows 3.1 semantics the program
// relies on. A file name without a directory names a file in the Windows
// directory (WindowsDirectory.h).
//
// - Section and key names compare without regard to case. A value has the
//   blanks around it removed, and a pair of double quotes around it too.
//   Of repeated keys the first is read and replaced; a line without '='
//   (or starting with ';') is no key. A null section or key reads as
//   missing (listing names is not offered).
// - GetPrivateProfileInt takes the leading decimal digits of the value
//   (after blanks, with an optional minus sign) and ignores the rest; a
//   value with no leading digits (an empty one too) gives 0, a missing key
//   the default. A negative value wraps as UINT: cast the result to int.
// - WritePrivateProfileString with a null value deletes the key, with a
//   null key deletes the whole section, and with all three null only
//   flushes (there is no cache, so it succeeds at once). A deleted key
//   loses every one of its lines. A value is cut at its first line break.
//   A new file is readable by its owner only (CONTROL.INI holds the
//   password); an existing one keeps its mode, and is not replaced unless
//   the caller may write it (for root: unless it has a write permission
//   bit). A name asked for has the blanks around it removed, like a name
//   in the file. A name that could not be read back (a section name with
//   ']', a key with '=' or starting with ';' or '[', a line break in
//   either) is refused. A write that changes nothing leaves the file
//   alone. Failure gives FALSE with errno set.
// - A write keeps every other line of the file as it was and never leaves
//   a half-written file: the new content goes to a temporary file in the
//   same directory, which is renamed over the old one. Writers in other
//   processes do not lose each other's changes: each write holds a lock
//   (flock on ".NAME.lock" beside the file) from its read to its rename.
//   A reader sees the old file or the new one.
#pragma once

#include "platform/kernel/WinTypes.h"

#include <string>
#include <vector>

int GetPrivateProfileString(const char* section, const char* key, const char* defaultValue,
                            char* buffer, int bufferSize, const char* fileName);
UINT GetPrivateProfileInt(const char* section, const char* key, int defaultValue,
                          const char* fileName);
BOOL WritePrivateProfileString(const char* section, const char* key, const char* value,
                               const char* fileName);

// One key of WritePrivateProfileKeys; a null value deletes the key.
struct ProfileKey {
  const char* Key;
  const char* Value;
};

// Writes several keys of one section in a single replacement of the file:
// one flush to disk, and a reader sees all of the change or none of it.
// Otherwise as WritePrivateProfileString.
BOOL WritePrivateProfileKeys(const char* section, const std::vector<ProfileKey>& keys, const char* fileName);

// Makes a profile file that holds a secret readable and writable by its
// owner only, whatever mode it had before (a write keeps the mode of a file
// that exists). False when the file is not there or cannot be changed.
BOOL KeepProfilePrivate(const char* fileName);

// WIN.INI in the Windows directory.
int GetProfileString(const char* section, const char* key, const char* defaultValue, char* buffer,
                     int bufferSize);
UINT GetProfileInt(const char* section, const char* key, int defaultValue);
BOOL WriteProfileString(const char* section, const char* key, const char* value);

// The path a profile file name resolves to (a bare name lies in the
// Windows directory).
std::string ProfilePath(const char* fileName);
