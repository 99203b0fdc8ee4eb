#include "saverfile/SaveTarget.h"

#include "platform/kernel/Module.h"

#include <cerrno>
#include <filesystem>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// As many links as the kernel follows in one path.
constexpr int MAX_LINKS = 40;

const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "directory";
  if (S_ISCHR(mode)) return "character device";
  if (S_ISBLK(mode)) return "block device";
  if (S_ISFIFO(mode)) return "FIFO";
  if (S_ISSOCK(mode)) return "socket";
  return "special file";
}

bool SameFile(const struct stat& file, const std::string& other) {
  struct stat status {};
  return !other.empty() && ::stat(other.c_str(), &status) == 0 && status.st_dev == file.st_dev &&
         status.st_ino == file.st_ino;
}

// Follows path's links to the name that is no link (or does not exist
// yet). False with errno set when that cannot be done.
bool FollowLinks(std::string& path) {
  for (int hop = 0; hop <= MAX_LINKS; ++hop) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) return errno == ENOENT;
    if (!S_ISLNK(status.st_mode)) return true;
    std::vector<char> target(static_cast<std::size_t>(status.st_size > 0 ? status.st_size : 255) + 1);
    const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
    if (length < 0) return false;
    // The link changed while it was read: read it again.
    if (static_cast<std::size_t>(length) >= target.size()) continue;
    const std::filesystem::path pointed(std::string(target.data(), static_cast<std::size_t>(length)));
    path = pointed.is_absolute() ? pointed.string()
                                 : (std::filesystem::path(path).parent_path() / pointed).lexically_normal().string();
  }
  errno = ELOOP;
  return false;
}

}  // namespace

SaveTarget CheckSaveTarget(const std::string& outputPath, const std::string& programPath) {
  SaveTarget target;
  target.Path = outputPath;
  if (!FollowLinks(target.Path)) {
    target.Status = SaveTargetStatus::Unresolvable;
    target.Error = errno;
    return target;
  }
  struct stat status {};
  if (::stat(target.Path.c_str(), &status) != 0) return target;  // a new file
  if (!S_ISREG(status.st_mode)) {
    target.Status = SaveTargetStatus::NotAFile;
    target.Kind = KindOf(status.st_mode);
  } else if (SameFile(status, ModuleFileName())) {
    target.Status = SaveTargetStatus::IsRunningProgram;
  } else if (SameFile(status, programPath)) {
    target.Status = SaveTargetStatus::IsProgramImage;
  }
  return target;
}
