/*
 * Refuses descriptions that would break the settings section's name, and trims and cuts others to
 * what a saver's entry holds.
 */
#include "saverfile/SaverDescription.h"

#include "platform/kernel/Utf8.h"

#include "saverfile/SaverLayout.h"

#include <algorithm>

std::string DescriptionProblem(std::string_view typed) {
  if (typed.find(']') != std::string_view::npos) {
    return "a ']' would end the name of the saver's settings section [Screen Saver.DESCRIPTION] there";
  }
  // The cast keeps UTF-8 bytes from 0x80 up, negative where char is signed, from counting as
  // control characters.
  const bool control = std::any_of(typed.begin(), typed.end(), [](char c) {
    return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
  });
  if (control) return "a line break or other control character cannot be in a settings section's name";
  return {};
}

std::string TrimmedDescription(std::string_view typed) {
  const std::size_t first = typed.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(typed.substr(first, typed.find_last_not_of(' ') - first + 1));
}

std::string StoredDescription(std::string_view typed) {
  // Trimming before the cut keeps leading blanks from using up its bytes.
  return TrimmedDescription(utf8::CutToBytes(TrimmedDescription(typed), MAX_DESCRIPTION));
}
