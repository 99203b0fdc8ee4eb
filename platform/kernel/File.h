// Files opened with the Windows open modes, over POSIX descriptors.
#pragma once

#include "platform/kernel/WinTypes.h"

#include <string>

using HFILE = int;
constexpr HFILE HFILE_ERROR = -1;

constexpr UINT OF_READ = 0x0000;
constexpr UINT OF_WRITE = 0x0001;
constexpr UINT OF_READWRITE = 0x0002;
constexpr UINT OF_SHARE_DENY_NONE = 0x0040;
constexpr UINT OF_CREATE = 0x1000;  // create or truncate
constexpr UINT OF_EXIST = 0x4000;   // open, then close at once

constexpr int FILE_BEGIN = 0;
constexpr int FILE_CURRENT = 1;
constexpr int FILE_END = 2;

// Opens path with mode. Returns HFILE_ERROR on failure; LastFileError()
// then tells why. With OF_EXIST the file is closed again and a value other
// than HFILE_ERROR only says that it exists.
HFILE OpenFile(const std::string& path, UINT mode);
// Read and write as much as possible; the result is the count moved, or
// -1 on an error.
long _lread(HFILE file, void* buffer, long count);
long _lwrite(HFILE file, const void* buffer, long count);
// Returns the new position, or -1.
long long _llseek(HFILE file, long long offset, int origin);
HFILE _lclose(HFILE file);
// Size of an open file, or -1.
long long FileSize(HFILE file);
// The errno of the last failed call of this file.
int LastFileError();
