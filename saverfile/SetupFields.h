// The two fields of the setup program GMSETUP.EXE that the maker writes
// when it saves a saver with "Make Install Program": the new saver's
// description at offset 27363 (52 bytes) and its file name at offset
// 27528 (12 bytes), each padded with blanks, with no length byte and no
// terminator. The setup program reads them from its own file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

constexpr std::size_t SETUP_DESCRIPTION_OFFSET = 27363;
constexpr std::size_t SETUP_DESCRIPTION_LENGTH = 52;
constexpr std::size_t SETUP_NAME_OFFSET = 27528;
constexpr std::size_t SETUP_NAME_LENGTH = 12;
// A setup program is at least this long; the fields lie in padding of its
// file that the program's segments and sections leave out.
constexpr std::size_t SETUP_FIELDS_END = SETUP_NAME_OFFSET + SETUP_NAME_LENGTH;

struct SetupFields {
  std::string Description;  // trailing blanks removed
  std::string Name;
};

// text followed by blanks up to length (text is at most length long).
inline std::string BlankPadded(const std::string& text, std::size_t length) {
  std::string field = text.substr(0, length);
  field.resize(length, ' ');
  return field;
}

// The fields of a setup program's bytes; empty when it is too short.
inline std::optional<SetupFields> ParseSetupFields(std::span<const std::uint8_t> file) {
  if (file.size() < SETUP_FIELDS_END) return std::nullopt;
  auto field = [&](std::size_t offset, std::size_t length) {
    std::string text(reinterpret_cast<const char*>(file.data() + offset), length);
    const std::size_t end = text.find_last_not_of(' ');
    text.resize(end == std::string::npos ? 0 : end + 1);
    return text;
  };
  return SetupFields{field(SETUP_DESCRIPTION_OFFSET, SETUP_DESCRIPTION_LENGTH),
                     field(SETUP_NAME_OFFSET, SETUP_NAME_LENGTH)};
}
