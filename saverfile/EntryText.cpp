/*
 * Takes the parts of an entry text out again and holds small text helpers for entries. The number
 * readers share ReadWholeNumber, which reports overflow instead of failing on it, so each caller
 * decides: DecimalValue refuses such a number, while EntryField keeps its low 16 bits. EntryField
 * and EntryLocation give 0 for a missing or malformed number, so callers cannot tell that from a
 * stored 0.
 */
#include "saverfile/EntryText.h"
#include "platform/kernel/Utf8.h"

#include "saverfile/ImageList.h"

#include <limits>

std::string EntryPath(const std::string& entry) {
  const std::size_t comma = entry.find(',');
  // A text without a comma has no path at all: "a.bmp" gives an empty string, "a.bmp,0" gives
  // "a.bmp".
  if (comma == std::string::npos) return {};
  return entry.substr(0, comma);
}

namespace {

constexpr std::string_view LOCATION_KEY = "Location=";

// A whole decimal number read with wrapping arithmetic: Magnitude is the
// value modulo 2^64, and Overflow tells that it does not fit 64 bits.
struct WholeNumber {
  bool Negative = false;
  std::uint64_t Magnitude = 0;
  bool Overflow = false;
};

std::optional<WholeNumber> ReadWholeNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  WholeNumber number;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
    number.Negative = text[i] == '-';
    ++i;
  }
  // Nothing after the blanks and sign is no number, so an empty field and a lone "-" are both
  // refused.
  if (i == text.size()) return std::nullopt;
  constexpr std::uint64_t LIMIT = std::numeric_limits<std::uint64_t>::max() / 10;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') return std::nullopt;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    // The first test keeps the product in the second from wrapping. Reading goes on after an
    // overflow, so the low bits stay right and a later character that is no digit still refuses
    // the text.
    if (number.Magnitude > LIMIT || number.Magnitude * 10 > std::numeric_limits<std::uint64_t>::max() - digit) {
      number.Overflow = true;
    }
    number.Magnitude = number.Magnitude * 10 + digit;
  }
  return number;
}

}  // namespace

std::optional<std::int64_t> DecimalValue(std::string_view text) {
  const std::optional<WholeNumber> number = ReadWholeNumber(text);
  if (!number || number->Overflow) return std::nullopt;
  constexpr auto MAX = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  // The negative range reaches one further: 9223372036854775808 is accepted only with a minus
  // sign.
  if (number->Magnitude > MAX + (number->Negative ? 1 : 0)) return std::nullopt;
  const auto value = static_cast<std::int64_t>(number->Negative ? 0 - number->Magnitude : number->Magnitude);
  return value;
}

std::int16_t EntryField(const std::string& entry, int n) {
  if (n < 1) return 0;
  int commas = 0;
  std::size_t start = std::string::npos;
  // The search starts at the second character, so a comma in first place is not counted: field 1
  // of ",5,7" is 7.
  for (std::size_t i = 1; i < entry.size(); ++i) {
    if (entry[i] == ',' && ++commas == n) {
      start = i + 1;
      break;
    }
  }
  if (start == std::string::npos) return 0;
  const std::size_t end = entry.find(',', start);
  const std::string_view field =
      std::string_view(entry).substr(start, end == std::string::npos ? std::string::npos : end - start);
  const std::optional<WholeNumber> number = ReadWholeNumber(field);
  if (!number) return 0;
  // Keep the low 16 bits, as storing the number in a 16-bit field would;
  // arithmetic modulo 2^64 keeps them right for any length of digits.
  const std::uint64_t bits = number->Negative ? 0 - number->Magnitude : number->Magnitude;
  // For example, 70000 becomes 70000 - 65536 = 4464, and 40000 becomes -25536.
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(bits & 0xFFFF));
}

std::int32_t EntryLocation(const std::string& entry) {
  const std::size_t at = entry.find(LOCATION_KEY);
  if (at == std::string::npos) return 0;
  // The number must run to the end of the entry: "Location=12" gives 12, but "Location=12,5" gives
  // 0.
  const std::optional<std::int64_t> value =
      DecimalValue(std::string_view(entry).substr(at + LOCATION_KEY.size()));
  if (!value || *value < std::numeric_limits<std::int32_t>::min() ||
      *value > std::numeric_limits<std::int32_t>::max()) {
    return 0;
  }
  return static_cast<std::int32_t>(*value);
}

std::string IntToText(std::int16_t value) { return std::to_string(value); }

std::string RemoveBlanks(const std::string& text) {
  std::string result;
  result.reserve(text.size());
  for (const char c : text) {
    if (c != ' ') result += c;
  }
  return result;
}

void UpperCaseText(std::string& text) {
  for (char& c : text) {
    // Only ASCII letters change, so the bytes of multi-byte UTF-8 characters stay as they are.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
}

std::string CutToEntryLimit(std::string text) {
  return std::string(utf8::CutToBytes(text, MAX_ENTRY_TEXT));
}
