// The layout of a program file read from its ELF headers.
#include "saverfile/SaverLayout.h"

#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto layout = ParseProgramLayout(std::span<const std::uint8_t>(data, size));
  if (!layout) return 0;
  // A layout found must lie inside the file and hold the whole record.
  const auto fileSize = static_cast<std::int64_t>(size);
  if (layout->SectionOffset < 0 || layout->SectionSize < static_cast<std::int64_t>(SAVER_RECORD_SIZE) ||
      layout->SectionOffset + layout->SectionSize > fileSize || layout->ImageSize > fileSize ||
      layout->StampOffset + static_cast<std::int64_t>(SAVER_STAMP_SIZE) > fileSize) {
    std::abort();
  }
  return 0;
}
