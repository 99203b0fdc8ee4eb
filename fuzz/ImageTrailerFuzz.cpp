// The trailer of a made saver and the entries in it: the first 4 bytes of
// the input (little-endian) are the recorded trailer offset, the rest is
// the program file. Each entry read is then parsed as the show does. The
// quiet look at the list before the start reads the same file, its own
// stamp and all.
#include "fuzz/FuzzSupport.h"
#include "platform/kernel/RunTimeError.h"
#include "saverfile/EntryText.h"
#include "saverfile/ProgramRecords.h"
#include "saverfile/ImageTrailer.h"
#include "saverfile/ListMedia.h"
#include "saverfile/ParseEntry.h"
#include "saverfile/ShowSettings.h"
#include "saverfile/StartupValues.h"

#include <cstdint>
#include <stdexcept>
#include <string>

namespace {

struct RunTimeErrorThrown : std::runtime_error {
  using std::runtime_error::runtime_error;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = [] {
    SetRunTimeErrorHandler([](int, const std::string& text) { throw RunTimeErrorThrown(text); });
    return fuzzsupport::TempPath("program");
  }();
  if (size < 4) return 0;
  const auto offset = static_cast<std::int32_t>(static_cast<std::uint32_t>(data[0]) | (data[1] << 8) |
                                                (data[2] << 16) | (static_cast<std::uint32_t>(data[3]) << 24));
  fuzzsupport::WriteFile(path, data + 4, size - 4);
  PeekListMedia(path);
  ResetSaverFileRecords();
  TheStartupValues.ProgramPath = path;
  TheStartupValues.TrailerOffset = offset;
  TheStartupValues.IsMadeSaver = true;
  try {
    ReadImageTrailer();
  } catch (const RunTimeErrorThrown&) {
    return 0;
  }
  for (int i = 0; i < TheImageList.Count; ++i) {
    const std::string entry = TheImageList.Entries[static_cast<std::size_t>(TheImageList.Current)];
    for (int n = 0; n <= 6; ++n) EntryField(entry, n);
    EntryLocation(entry);
    ParseCurrentEntry();
    StoredDataEnd();
    IsMovieEntry();
  }
  return 0;
}
