// The saver record: one named section of the executable that holds the
// module description entry and the saver stamp. A made saver is a copy of
// this file with both patched in place, so their relative layout is fixed.
#pragma once

#include <cstddef>
#include <cstdint>

// The ELF section that holds the record; the program finds its file
// offset from its own section headers at run time.
inline constexpr char SAVER_RECORD_SECTION[] = ".scrnsave";

// The description entry, at the start of the record: a length byte
// L = 9 + n, "SCRNSAVE " and n description characters, then zeros.
inline constexpr std::size_t DESCRIPTION_ENTRY_OFFSET = 0;
inline constexpr char DESCRIPTION_PREFIX[] = "SCRNSAVE ";
inline constexpr std::size_t DESCRIPTION_PREFIX_LENGTH = sizeof(DESCRIPTION_PREFIX) - 1;
inline constexpr std::size_t DESCRIPTION_TEXT_OFFSET = 1 + DESCRIPTION_PREFIX_LENGTH;
inline constexpr std::size_t DESCRIPTION_MAX_LENGTH = 30;
// The zero bytes written after the description; they clear what an
// older, longer description left.
inline constexpr std::size_t DESCRIPTION_ZERO_TAIL = 16;

// The saver stamp: four 32-bit little-endian words, all zero in the maker.
inline constexpr std::size_t SAVER_STAMP_OFFSET = 0xD8;
inline constexpr std::size_t SAVER_STAMP_WORDS = 4;
inline constexpr std::size_t SAVER_STAMP_SIZE = SAVER_STAMP_WORDS * 4;

inline constexpr std::size_t SAVER_RECORD_SIZE = SAVER_STAMP_OFFSET + SAVER_STAMP_SIZE;

static_assert(DESCRIPTION_TEXT_OFFSET + DESCRIPTION_MAX_LENGTH + DESCRIPTION_ZERO_TAIL <=
                  SAVER_STAMP_OFFSET,
              "the longest description entry must end before the stamp");
static_assert(SAVER_RECORD_SIZE == 0xE8);

// The record as linked into the maker; its description is "Glimmer".
extern "C" const std::uint8_t GlimmerSaverRecord[SAVER_RECORD_SIZE];
