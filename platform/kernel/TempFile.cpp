#include "platform/kernel/TempFile.h"

#include <cstdlib>

#include <fcntl.h>
#include <unistd.h>

std::string GetTempFileName(const char* prefix) {
  const char* tmpdir = std::getenv("TMPDIR");
  std::string path = tmpdir != nullptr && *tmpdir != '\0' ? tmpdir : "/tmp";
  if (path.back() != '/') path += '/';
  path += prefix == nullptr ? "" : prefix;
  path += "XXXXXX";
  // mkstemp makes the file, so the name cannot be taken by another
  // program between choosing it and using it.
  const int fd = ::mkostemp(path.data(), O_CLOEXEC);
  if (fd < 0) return {};
  ::close(fd);
  return path;
}
