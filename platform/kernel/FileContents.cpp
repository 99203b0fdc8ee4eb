#include "platform/kernel/FileContents.h"

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kernel {

namespace {

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int Get() const { return fd_; }
  // Closes now so that the caller sees the result (a delayed write error
  // shows up here on some file systems).
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t written = ::write(fd, data.data(), data.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (written == 0) return false;
    data.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// The file a write should replace: the target of a symbolic link, else
// the path itself.
std::string ResolveTarget(const std::string& path) {
  std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
  return real ? std::string(real.get()) : path;
}

// The directory part of path (with its slash) and its last name.
std::pair<std::string, std::string> SplitPath(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {std::string(), path};
  return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

// Whether the file at path (whose status is given) may be written. Root
// may write any file, so for root a file with no write permission bit at
// all counts as read-only, as one without an execute bit is not run.
bool MayWrite(const std::string& path, const struct stat& status) {
  if (::geteuid() == 0) return (status.st_mode & 0222) != 0;
  return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

}  // namespace

std::optional<std::string> ReadFileContents(const std::string& path, int* error) {
  Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.Get() < 0) {
    *error = errno;
    return std::nullopt;
  }
  std::string content;
  char chunk[16384];
  for (;;) {
    const ssize_t got = ::read(file.Get(), chunk, sizeof chunk);
    if (got < 0) {
      if (errno == EINTR) continue;
      *error = errno;
      return std::nullopt;
    }
    if (got == 0) break;
    content.append(chunk, static_cast<std::size_t>(got));
  }
  return content;
}

bool ReplaceFileContents(const std::string& path, std::string_view content, mode_t newFileMode) {
  const std::string target = ResolveTarget(path);
  mode_t mode = newFileMode;
  struct stat old {};
  const bool exists = ::stat(target.c_str(), &old) == 0;
  if (exists) {
    // The rename needs only the directory: the file's own mode must be
    // asked, or a read-only file would be replaced all the same.
    if (!MayWrite(target, old)) {
      errno = EACCES;
      return false;
    }
    mode = old.st_mode & 07777;
  } else if (errno != ENOENT) {
    return false;
  }

  const auto [directory, name] = SplitPath(target);
  std::string temporary = directory + "." + name + ".XXXXXX";

  Descriptor file(::mkostemp(temporary.data(), O_CLOEXEC));
  if (file.Get() < 0) return false;
  // Root writing another user's file leaves it that user's.
  if (exists && (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) &&
      ::fchown(file.Get(), old.st_uid, old.st_gid) != 0) {
    // Not ours to give: the copy stays the writer's.
  }
  const bool written = ::fchmod(file.Get(), mode) == 0 && WriteAll(file.Get(), content) &&
                       ::fsync(file.Get()) == 0 && file.Close();
  if (!written || ::rename(temporary.c_str(), target.c_str()) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    errno = error;
    return false;
  }
  return true;
}

FileLock::FileLock(const std::string& path) {
  const auto [directory, name] = SplitPath(ResolveTarget(path));
  const std::string lockPath = directory + "." + name + ".lock";
  int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  // Another user's lock file may be ours to read only: flock needs no more.
  if (fd < 0 && errno == EACCES) fd = ::open(lockPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  while (::flock(fd, LOCK_EX) != 0) {
    if (errno == EINTR) continue;
    const int error = errno;
    ::close(fd);
    errno = error;
    return;
  }
  fd_ = fd;
}

FileLock::~FileLock() {
  // Closing the descriptor lets the lock go.
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace kernel
