#include "setup/SetupInstall.h"

#include "resources/ScrnsaveSection.h"
#include "saverfile/ByteSource.h"
#include "saverfile/ElfImage.h"
#include "saverfile/SetupFields.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::uint32_t MADE_SAVER_WORD = 2;

// A file read with pread, for the ELF reader.
class DescriptorSource final : public ByteSource {
 public:
  explicit DescriptorSource(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
    struct stat info;
    if (fd_ >= 0 && ::fstat(fd_, &info) == 0) size_ = static_cast<std::uint64_t>(info.st_size);
  }
  ~DescriptorSource() override {
    if (fd_ >= 0) ::close(fd_);
  }
  DescriptorSource(const DescriptorSource&) = delete;
  DescriptorSource& operator=(const DescriptorSource&) = delete;
  bool IsOpen() const { return fd_ >= 0; }
  std::uint64_t Size() const override { return size_; }
  bool ReadAt(std::uint64_t offset, void* buffer, std::size_t count) const override {
    if (!Inside(offset, count)) return false;
    auto* bytes = static_cast<char*>(buffer);
    while (count > 0) {
      const ssize_t got = ::pread(fd_, bytes, count, static_cast<off_t>(offset));
      if (got <= 0) return false;
      bytes += got;
      offset += static_cast<std::uint64_t>(got);
      count -= static_cast<std::size_t>(got);
    }
    return true;
  }

 private:
  int fd_;
  std::uint64_t size_ = 0;
};

std::string Directory(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

std::string Reason(int error) { return std::strerror(error); }

// A saver made by Glimmer: an ELF file whose saver record's stamp has
// word 1 set to 2.
bool IsMadeSaver(const DescriptorSource& saver) {
  const std::optional<ElfFacts> facts = ReadElfFacts(saver, SAVER_RECORD_SECTION);
  if (!facts || !facts->Section || facts->Section->Size < SAVER_RECORD_SIZE) return false;
  std::uint8_t word[4];
  if (!saver.ReadAt(facts->Section->Offset + SAVER_STAMP_OFFSET + 4, word, sizeof word)) return false;
  const std::uint32_t value = static_cast<std::uint32_t>(word[0]) | (static_cast<std::uint32_t>(word[1]) << 8) |
                              (static_cast<std::uint32_t>(word[2]) << 16) |
                              (static_cast<std::uint32_t>(word[3]) << 24);
  return value == MADE_SAVER_WORD;
}

bool MakeFolders(const std::string& path) {
  for (std::size_t at = 1; at <= path.size(); ++at) {
    if (at != path.size() && path[at] != '/') continue;
    const std::string part = path.substr(0, at);
    if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
  }
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Copies source into folder/name through a temporary file beside it and a
// rename, so the folder never holds half a saver; 0 or the errno.
int CopyInto(const std::string& source, const std::string& folder, const std::string& name) {
  const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return errno;
  std::string temporary = folder + "/.gmsetup-XXXXXX";
  const int out = ::mkstemp(temporary.data());
  if (out < 0) {
    const int error = errno;
    ::close(in);
    return error;
  }
  int error = 0;
  std::vector<char> buffer(1 << 16);
  for (;;) {
    const ssize_t got = ::read(in, buffer.data(), buffer.size());
    if (got < 0) error = errno;
    if (got <= 0) break;
    for (ssize_t done = 0; done < got && error == 0;) {
      const ssize_t put = ::write(out, buffer.data() + done, static_cast<std::size_t>(got - done));
      if (put < 0) error = errno;
      if (put > 0) done += put;
    }
    if (error != 0) break;
  }
  if (error == 0 && ::fchmod(out, 0755) != 0) error = errno;
  if (error == 0 && ::fsync(out) != 0) error = errno;
  if (::close(out) != 0 && error == 0) error = errno;
  ::close(in);
  if (error == 0 && ::rename(temporary.c_str(), (folder + "/" + name).c_str()) != 0) error = errno;
  if (error != 0) ::unlink(temporary.c_str());
  return error;
}

SetupOutcome Refuse(std::string message) { return SetupOutcome{false, std::move(message), {}}; }

}  // namespace

std::string SaverFolder() {
  const char* data = std::getenv("XDG_DATA_HOME");
  if (data != nullptr && data[0] == '/') return std::string(data) + "/glimmer/savers";
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] != '\0') return std::string(home) + "/.local/share/glimmer/savers";
  return {};
}

SetupOutcome InstallNamedSaver(const std::string& setupPath, const std::string& saverFolder) {
  const DescriptorSource self(setupPath);
  std::vector<std::uint8_t> head(SETUP_FIELDS_END);
  const std::optional<SetupFields> fields =
      self.ReadAt(0, head.data(), head.size()) ? ParseSetupFields(head) : std::nullopt;
  if (!fields) return Refuse(setupPath + " is not a whole setup program of Glimmer.");
  if (fields->Name.empty()) {
    return Refuse("This setup program installs no saver yet. In Glimmer, turn on \"Store Images in Saver\" "
                  "and \"Make Install Program\", then save a new screen saver beside it.");
  }
  // The name is a file beside this program, never a path elsewhere.
  if (fields->Name.find('/') != std::string::npos || fields->Name == "." || fields->Name == "..") {
    return Refuse("The saver name \"" + fields->Name + "\" in " + setupPath + " is not a file name.");
  }
  const std::string saverPath = Directory(setupPath) + "/" + fields->Name;
  const DescriptorSource saver(saverPath);
  if (!saver.IsOpen()) return Refuse("The screen saver " + saverPath + " was not found beside the setup program.");
  if (!IsMadeSaver(saver)) return Refuse(saverPath + " is not a screen saver made with Glimmer.");
  if (saverFolder.empty()) return Refuse("There is no folder to install into: set HOME or XDG_DATA_HOME.");
  if (!MakeFolders(saverFolder)) return Refuse("The folder " + saverFolder + " cannot be made: " + Reason(errno) + ".");
  if (const int error = CopyInto(saverPath, saverFolder, fields->Name); error != 0) {
    return Refuse("The screen saver could not be copied into " + saverFolder + ": " + Reason(error) + ".");
  }
  const std::string installed = saverFolder + "/" + fields->Name;
  const std::string title = fields->Description.empty() ? fields->Name : "\"" + fields->Description + "\"";
  return SetupOutcome{true,
                      "Installed the screen saver " + title + " as " + installed + ".\nStart it with:  " +
                          installed + " /s\nChange its settings with:  " + installed + " /c",
                      installed};
}
