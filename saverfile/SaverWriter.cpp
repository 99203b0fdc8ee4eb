#include "saverfile/SaverWriter.h"

#include "platform/kernel/File.h"
#include "saverfile/EntryText.h"
#include "saverfile/ImageTrailer.h"
#include "saverfile/InputFile.h"
#include "saverfile/PendingSave.h"
#include "saverfile/SaveTarget.h"
#include "saverfile/SaverLayout.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <filesystem>
#include <limits>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Large pieces: a saver is mostly the files it stores, and each call
// costs more than the bytes it moves.
constexpr std::size_t COPY_PIECE = std::size_t{1} << 20;
// The kernel's copy goes in larger pieces: each call costs its own set-up,
// and a piece of this size still ends in a few tens of milliseconds, so a
// signal that ends the program is not kept waiting.
constexpr std::size_t KERNEL_COPY_PIECE = std::size_t{64} << 20;
constexpr mode_t SAVER_MODE = 0755;

SaveResult Failure(SaveStatus status, int error, const std::string& path, int entry = 0) {
  SaveResult result;
  result.Status = status;
  result.Error = error;
  result.Path = path;
  result.Entry = entry;
  return result;
}

// The new saver under a temporary name beside its final place
// (PendingSave.h). Unless Commit succeeds, the temporary file is removed
// when this object goes.
class PendingSaver {
 public:
  explicit PendingSaver(const std::string& finalPath) : finalPath_(finalPath) {
    std::filesystem::path dir = std::filesystem::path(finalPath).parent_path();
    if (dir.empty()) dir = ".";
    std::string pattern = (dir / ".gmsave-XXXXXX").string();
    fd_ = CreatePendingSave(pattern);
    if (fd_ < 0) createError_ = errno;
  }
  ~PendingSaver() {
    if (fd_ >= 0) ::close(fd_);
    if (!committed_) DiscardPendingSave();
  }
  PendingSaver(const PendingSaver&) = delete;
  PendingSaver& operator=(const PendingSaver&) = delete;

  bool IsOpen() const { return fd_ >= 0; }
  int CreateError() const { return createError_; }
  int Descriptor() const { return fd_; }

  // Asks the file system for the blocks of bytes at once (the file's size
  // stays as written), so the copies land in few extents and flush
  // sooner. Only a hint: where it cannot be had, the copies allocate as
  // they go.
  void Reserve(std::int64_t bytes) {
#ifdef FALLOC_FL_KEEP_SIZE
    if (bytes > 0) (void)::fallocate(fd_, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(bytes));
#else
    (void)bytes;
#endif
  }

  // Writes all of bytes at the end or, with offset, at that place. Returns
  // 0 or the errno of the failure.
  int Write(const void* bytes, std::size_t count, std::optional<std::int64_t> offset = std::nullopt) {
    const auto* p = static_cast<const std::uint8_t*>(bytes);
    std::size_t done = 0;
    while (done < count) {
      const ssize_t put = offset ? ::pwrite(fd_, p + done, count - done, static_cast<off_t>(*offset) + static_cast<off_t>(done))
                                 : ::write(fd_, p + done, count - done);
      if (put < 0) {
        if (errno == EINTR) continue;
        return errno;
      }
      if (put == 0) return ENOSPC;
      done += static_cast<std::size_t>(put);
    }
    return 0;
  }

  // Sets the mode, flushes and moves the file into place. Returns 0 or the
  // errno of the failure and whether it came from the rename.
  int Commit(bool& renameFailed) {
    renameFailed = false;
    if (::fchmod(fd_, SAVER_MODE) != 0 || ::fsync(fd_) != 0) return errno;
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) return errno;
    if (const int error = CommitPendingSave(finalPath_); error != 0) {
      renameFailed = true;
      return error;
    }
    committed_ = true;
    return 0;
  }

 private:
  std::string finalPath_;
  int fd_ = -1;
  bool committed_ = false;
  int createError_ = 0;
};

// Copies up to limit bytes (all of it without a limit) from source to the
// end of the new file. Returns the bytes copied, or the errno of a failure
// and whether it was the read.
struct CopyOutcome {
  std::int64_t Copied = 0;
  int Error = 0;
  bool ReadFailed = false;
};

// What the new saver will take: the program image and the files it stores
// (as large as they are now).
std::int64_t ExpectedSize(std::int64_t imageSize, const ImageList& list, bool storeFiles) {
  std::int64_t total = imageSize;
  if (!storeFiles) return total;
  const int count = std::clamp<int>(list.Count, 0, MAX_IMAGES);
  for (int k = 1; k <= count; ++k) {
    struct stat info {};
    if (::stat(EntryPath(list.Entries[static_cast<std::size_t>(k)]).c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
      total += info.st_size;
    }
  }
  return total;
}

// The kernel copies from file to file where it can (copy_file_range),
// which leaves the bytes out of this program altogether; where it cannot
// (another file system on an older kernel, a special file), a buffer does.
CopyOutcome CopyInto(PendingSaver& saver, HFILE source, std::optional<std::int64_t> limit) {
  CopyOutcome outcome;
  auto wanted = [&](std::size_t piece) {
    auto want = static_cast<std::int64_t>(piece);
    if (limit) want = std::min<std::int64_t>(want, *limit - outcome.Copied);
    return static_cast<std::size_t>(want);
  };
  bool kernelCopy = true;
  while (kernelCopy && (!limit || outcome.Copied < *limit)) {
    const off_t start = ::lseek(saver.Descriptor(), 0, SEEK_CUR);
    const ssize_t moved = ::copy_file_range(source, nullptr, saver.Descriptor(), nullptr, wanted(KERNEL_COPY_PIECE), 0);
    if (moved > 0) {
      outcome.Copied += moved;
      // The piece starts on its way to the disk while the next is copied,
      // so the flush at the end has less left to wait for.
      if (start >= 0) (void)::sync_file_range(saver.Descriptor(), start, moved, SYNC_FILE_RANGE_WRITE);
      continue;
    }
    if (moved == 0) return outcome;
    if (errno == EINTR) continue;
    if (outcome.Copied == 0 && (errno == ENOSYS || errno == EXDEV || errno == EINVAL || errno == EOPNOTSUPP ||
                                errno == EBADF)) {
      kernelCopy = false;
      break;
    }
    // The kernel's copy does not say which side failed: EISDIR can only be
    // the source's; anything else (no space, an I/O error) is told as the
    // new file's.
    outcome.Error = errno;
    outcome.ReadFailed = errno == EISDIR;
    return outcome;
  }
  if (kernelCopy) return outcome;

  std::vector<std::uint8_t> buffer(COPY_PIECE);
  while (!limit || outcome.Copied < *limit) {
    const long got = _lread(source, buffer.data(), static_cast<long>(wanted(COPY_PIECE)));
    if (got < 0) {
      outcome.Error = LastFileError();
      outcome.ReadFailed = true;
      return outcome;
    }
    if (got == 0) break;
    if (const int error = saver.Write(buffer.data(), static_cast<std::size_t>(got)); error != 0) {
      outcome.Error = error;
      return outcome;
    }
    outcome.Copied += got;
  }
  return outcome;
}

}  // namespace

SaveResult WriteSaverFile(const std::string& programPath, const std::string& newPath,
                          const std::string& description, const ImageList& list, bool storeFiles) {
  InputFile program(programPath);
  if (!program.IsOpen()) return Failure(SaveStatus::ProgramUnreadable, LastFileError(), programPath);
  const std::optional<ProgramLayout> layout = ReadProgramLayout(program.Handle());
  if (!layout) return Failure(SaveStatus::NotGlimmerProgram, 0, programPath);

  const SaveTarget target = CheckSaveTarget(newPath, programPath);
  switch (target.Status) {
    case SaveTargetStatus::Writable:
      break;
    case SaveTargetStatus::NotAFile: {
      SaveResult refused = Failure(SaveStatus::TargetNotAFile, 0, newPath);
      refused.Kind = target.Kind;
      return refused;
    }
    case SaveTargetStatus::IsRunningProgram:
      return Failure(SaveStatus::TargetIsRunning, 0, newPath);
    case SaveTargetStatus::IsProgramImage:
      return Failure(SaveStatus::TargetIsProgram, 0, newPath);
    case SaveTargetStatus::Unresolvable:
      return Failure(SaveStatus::CannotCreate, target.Error, newPath);
  }

  // Written beside the file it replaces, so that the rename stays in one
  // folder (and one file system).
  PendingSaver saver(target.Path);
  if (!saver.IsOpen()) return Failure(SaveStatus::CannotCreate, saver.CreateError(), newPath);
  saver.Reserve(ExpectedSize(layout->ImageSize, list, storeFiles));

  // The program image: the ELF file as linked, without what follows it.
  if (_llseek(program.Handle(), 0, FILE_BEGIN) < 0) {
    return Failure(SaveStatus::IoError, LastFileError(), programPath);
  }
  const CopyOutcome image = CopyInto(saver, program.Handle(), layout->ImageSize);
  if (image.Error != 0) return Failure(SaveStatus::IoError, image.Error, image.ReadFailed ? programPath : newPath);
  if (image.Copied != layout->ImageSize) return Failure(SaveStatus::IoError, EIO, programPath);

  const int count = std::clamp<int>(list.Count, 0, MAX_IMAGES);
  LocationTable locations{};
  std::int64_t offset = layout->ImageSize;
  if (storeFiles) {
    for (int k = 1; k <= count; ++k) {
      const std::string path = EntryPath(list.Entries[static_cast<std::size_t>(k)]);
      locations[static_cast<std::size_t>(k)] = static_cast<std::int32_t>(offset);
      InputFile entryFile(path);
      if (!entryFile.IsOpen()) return Failure(SaveStatus::EntryFileMissing, LastFileError(), path, k);
      const CopyOutcome copied = CopyInto(saver, entryFile.Handle(), std::nullopt);
      if (copied.Error != 0) return Failure(SaveStatus::IoError, copied.Error, copied.ReadFailed ? path : newPath);
      offset += copied.Copied;
      // Every offset in a saver file is a signed 32-bit value.
      if (offset > std::numeric_limits<std::int32_t>::max()) return Failure(SaveStatus::IoError, EFBIG, newPath);
    }
  }
  const auto trailerOffset = static_cast<std::int32_t>(offset);

  const std::vector<std::uint8_t> trailer = ComposeTrailer(list, locations);
  const std::array<std::uint8_t, SAVER_STAMP_SIZE> stamp = StampBytes(MadeSaverStamp(trailerOffset));
  const std::vector<std::uint8_t> entry = DescriptionEntryBytes(description);
  int error = saver.Write(trailer.data(), trailer.size());
  if (error == 0) error = saver.Write(stamp.data(), stamp.size(), layout->StampOffset);
  if (error == 0) error = saver.Write(entry.data(), entry.size(), layout->DescriptionOffset);
  if (error != 0) return Failure(SaveStatus::IoError, error, newPath);

  bool renameFailed = false;
  if (const int commitError = saver.Commit(renameFailed); commitError != 0) {
    return Failure(renameFailed ? SaveStatus::CannotCreate : SaveStatus::IoError, commitError, newPath);
  }
  SaveResult result;
  result.Path = newPath;
  result.TrailerOffset = trailerOffset;
  result.ImageSize = static_cast<std::int32_t>(layout->ImageSize);
  return result;
}
