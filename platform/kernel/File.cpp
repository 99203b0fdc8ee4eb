#include "platform/kernel/File.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int lastError = 0;

// Records errno for LastFileError and passes the failed result on.
template <class T>
T Failed(T result) {
  lastError = errno;
  return result;
}

int AccessFlags(UINT mode) {
  switch (mode & 0x3) {
    case OF_WRITE:
      return O_WRONLY;
    case OF_READWRITE:
      return O_RDWR;
    default:
      return O_RDONLY;
  }
}

}  // namespace

// The sharing modes (OF_SHARE_*) have no POSIX counterpart: every file is
// shared, which is what OF_SHARE_DENY_NONE asks for.
HFILE OpenFile(const std::string& path, UINT mode) {
  int flags = AccessFlags(mode) | O_CLOEXEC;
  if (mode & OF_CREATE) flags |= O_CREAT | O_TRUNC;
  const int fd = ::open(path.c_str(), flags, 0644);
  if (fd < 0) return Failed(HFILE_ERROR);
  if (mode & OF_EXIST) {
    ::close(fd);
    return 0;
  }
  return fd;
}

long _lread(HFILE file, void* buffer, long count) {
  if (count < 0) {
    errno = EINVAL;
    return Failed(-1L);
  }
  auto* bytes = static_cast<char*>(buffer);
  long done = 0;
  while (done < count) {
    const ssize_t got = ::read(file, bytes + done, static_cast<std::size_t>(count - done));
    if (got < 0) {
      if (errno == EINTR) continue;
      return Failed(-1L);
    }
    if (got == 0) break;  // end of file
    done += got;
  }
  return done;
}

long _lwrite(HFILE file, const void* buffer, long count) {
  if (count < 0) {
    errno = EINVAL;
    return Failed(-1L);
  }
  const auto* bytes = static_cast<const char*>(buffer);
  long done = 0;
  while (done < count) {
    const ssize_t put = ::write(file, bytes + done, static_cast<std::size_t>(count - done));
    if (put < 0) {
      if (errno == EINTR) continue;
      return Failed(-1L);
    }
    if (put == 0) break;  // the device takes no more; the caller sees the short count
    done += put;
  }
  return done;
}

long long _llseek(HFILE file, long long offset, int origin) {
  int whence = SEEK_SET;
  switch (origin) {
    case FILE_BEGIN:
      break;
    case FILE_CURRENT:
      whence = SEEK_CUR;
      break;
    case FILE_END:
      whence = SEEK_END;
      break;
    default:
      errno = EINVAL;
      return Failed(-1LL);
  }
  const off_t position = ::lseek(file, static_cast<off_t>(offset), whence);
  if (position < 0) return Failed(-1LL);
  return position;
}

HFILE _lclose(HFILE file) {
  // Linux releases the descriptor even when close reports EINTR, so it is
  // never retried.
  if (::close(file) != 0) return Failed(HFILE_ERROR);
  return 0;
}

long long FileSize(HFILE file) {
  struct stat status {};
  if (::fstat(file, &status) != 0) return Failed(-1LL);
  return status.st_size;
}

int LastFileError() { return lastError; }
