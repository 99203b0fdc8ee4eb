// Whole-file reads and crash-safe whole-file replacement, used by the
// profile functions. Not part of the platform's public surface.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <sys/types.h>

namespace kernel {

// The whole content of path, or nullopt with *error set to the errno of
// the failure (ENOENT for a file that does not exist).
std::optional<std::string> ReadFileContents(const std::string& path, int* error);

// Replaces path with content so that a reader sees either the old file or
// the new one, never a mix: the content goes to a temporary file in the
// same directory, which is then renamed over path. An existing file is
// replaced only when the caller may write it (root: when it has any write
// permission bit; else EACCES), and keeps its permission bits and, where
// the caller may give them, its owner and group; a new one gets
// newFileMode. A symbolic link is followed, so the file it names is
// replaced and the link stays. False with errno set on failure.
bool ReplaceFileContents(const std::string& path, std::string_view content, mode_t newFileMode);

// An exclusive advisory lock (flock) that cooperating writers of path take
// around each read, change and replacement of it, so that no writer's
// change is lost to another's. The lock is on a file of its own beside
// the file path names (a link is followed), "." + name + ".lock": a lock
// on the file itself would go with it when a new copy is renamed over it.
// Readers need no lock, as a replacement never shows half a file. The
// lock file is left in place; the lock goes with this object.
class FileLock {
 public:
  explicit FileLock(const std::string& path);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  // False when the lock file could not be made or locked (errno then).
  bool Held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace kernel
