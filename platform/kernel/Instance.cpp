/*
 * Detects another running instance by trying for an exclusive lock on a per-user file, once per
 * process, and remembers the answer.
 */
#include "platform/kernel/Instance.h"

#include <cerrno>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// An empty variable counts as unset. The user id keeps users apart in a shared temporary
// directory.
std::string LockPath() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && *runtime != 0) return std::string(runtime) + "/glimmer.lock";
  const char* tmp = std::getenv("TMPDIR");
  const std::string dir = (tmp != nullptr && *tmp != 0) ? tmp : "/tmp";
  return dir + "/glimmer-" + std::to_string(getuid()) + ".lock";
}

bool AnotherInstanceRuns() {
  const int fd = ::open(LockPath().c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return false;  // no place for a lock: nothing to compare with
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return false;  // held until the program ends
  // Read errno before close can change it; a failure other than a held lock counts as no other
  // instance.
  const bool held = errno == EWOULDBLOCK;
  ::close(fd);
  return held;
}

}  // namespace

HINSTANCE GetPrevInstance() {
  static const bool another = AnotherInstanceRuns();
  return another ? HandleFromNumber<HINSTANCE>(1) : nullptr;
}
