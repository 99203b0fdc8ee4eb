#include "saverfile/EntryFile.h"

#include "photo/PhotoFormat.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The first bytes of each kind: a bitmap file header starts "BM", and a
// photo (JPEG, PNG, GIF, WebP, TIFF) is a picture too; an AVI file is a
// RIFF file of form "AVI ", an MP4 or MOV file has its "ftyp" box first,
// and a Matroska or WebM file starts with the EBML mark.
EntryFileKind KindOf(const unsigned char* bytes, std::size_t count) {
  if (count >= 2 && bytes[0] == 'B' && bytes[1] == 'M') return EntryFileKind::Bitmap;
  if (SniffPhoto(bytes, count) != PhotoFormat::None) return EntryFileKind::Bitmap;
  if (count >= 12 && std::memcmp(bytes, "RIFF", 4) == 0 && std::memcmp(bytes + 8, "AVI ", 4) == 0) {
    return EntryFileKind::Movie;
  }
  if (count >= 8 && std::memcmp(bytes + 4, "ftyp", 4) == 0) return EntryFileKind::Movie;
  if (count >= 4 && std::memcmp(bytes, "\x1A\x45\xDF\xA3", 4) == 0) return EntryFileKind::Movie;
  return EntryFileKind::None;
}

EntryFileCheck Refused(EntryFileStatus status, int error = 0) {
  EntryFileCheck check;
  check.Status = status;
  check.Error = error;
  return check;
}

}  // namespace

bool PathFitsEntry(const std::string& path) { return path.find(',') == std::string::npos; }

EntryFileCheck CheckEntryFile(const std::string& path) {
  if (!PathFitsEntry(path)) return Refused(EntryFileStatus::PathHasComma);
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return Refused(EntryFileStatus::Unreadable, errno);
  // Checked before the open: opening a FIFO would wait for a writer.
  if (!S_ISREG(status.st_mode)) return Refused(EntryFileStatus::NotAFile);
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Refused(EntryFileStatus::Unreadable, errno);
  unsigned char head[12] = {};
  std::size_t got = 0;
  while (got < sizeof head) {
    const ssize_t n = ::read(fd, head + got, sizeof head - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int error = errno;
      ::close(fd);
      return Refused(EntryFileStatus::Unreadable, error);
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  if (got == 0) return Refused(EntryFileStatus::Empty);
  EntryFileCheck check;
  check.Kind = KindOf(head, got);
  if (check.Kind == EntryFileKind::None) check.Status = EntryFileStatus::NotPictureOrMovie;
  return check;
}

std::string EntryFileProblem(EntryFileStatus status) {
  switch (status) {
    case EntryFileStatus::PathHasComma:
      return "has a comma in its path: an entry's path ends at its first comma, so the file cannot be stored "
             "(rename it or its folder)";
    case EntryFileStatus::NotAFile:
      return "is not a file";
    case EntryFileStatus::Empty:
      return "is empty";
    case EntryFileStatus::NotPictureOrMovie:
      return "is neither a picture (BMP, JPEG, PNG, GIF, WebP, TIFF) nor a movie (AVI, MP4, MKV, WebM, MOV)";
    case EntryFileStatus::Usable:
    case EntryFileStatus::Unreadable:
      break;
  }
  return {};
}
