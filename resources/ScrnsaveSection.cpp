// The maker's saver record. It lives in a section of its own so that the
// program, and the maker writing a new saver, can find it in the ELF file
// by name. "used" keeps it although no code reads it through the symbol,
// and "retain" keeps its section when the link collects unused sections.
#include "resources/ScrnsaveSection.h"

namespace {

constexpr char OWN_DESCRIPTION[] = "Glimmer";
constexpr std::size_t OWN_DESCRIPTION_LENGTH = sizeof(OWN_DESCRIPTION) - 1;

}  // namespace

extern "C" __attribute__((section(".scrnsave"), used, retain, aligned(16)))
constexpr std::uint8_t GlimmerSaverRecord[SAVER_RECORD_SIZE] = {
    // Description entry: length byte, "SCRNSAVE ", "Glimmer".
    DESCRIPTION_PREFIX_LENGTH + OWN_DESCRIPTION_LENGTH,
    'S', 'C', 'R', 'N', 'S', 'A', 'V', 'E', ' ',
    'G', 'l', 'i', 'm', 'm', 'e', 'r',
    // Everything after, the stamp at SAVER_STAMP_OFFSET included, is zero:
    // an unstamped program is the maker.
};

namespace {

constexpr bool RecordHoldsOwnDescription() {
  for (std::size_t i = 0; i < DESCRIPTION_PREFIX_LENGTH; ++i) {
    if (GlimmerSaverRecord[1 + i] != static_cast<std::uint8_t>(DESCRIPTION_PREFIX[i])) {
      return false;
    }
  }
  for (std::size_t i = 0; i < OWN_DESCRIPTION_LENGTH; ++i) {
    if (GlimmerSaverRecord[DESCRIPTION_TEXT_OFFSET + i] !=
        static_cast<std::uint8_t>(OWN_DESCRIPTION[i])) {
      return false;
    }
  }
  const std::size_t entryEnd = DESCRIPTION_TEXT_OFFSET + OWN_DESCRIPTION_LENGTH;
  for (std::size_t i = entryEnd; i < SAVER_RECORD_SIZE; ++i) {
    if (GlimmerSaverRecord[i] != 0) {
      return false;
    }
  }
  return GlimmerSaverRecord[0] == DESCRIPTION_PREFIX_LENGTH + OWN_DESCRIPTION_LENGTH;
}

static_assert(RecordHoldsOwnDescription(),
              "the record must hold its own description and no stamp");

}  // namespace
