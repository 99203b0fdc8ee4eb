// The small text operations on image-entry texts: an entry is one line,
// "path,red,green,blue,seconds,delay[,option words]" and, in a saver
// file's trailer, "Location=" and the offset of its stored file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The entry's text before its first comma; empty when it has no comma.
std::string EntryPath(const std::string& entry);

// The number in field n (1 to 5) of the entry. The scan for commas starts
// at the second character, so a first character is never taken as a
// comma. A missing field, an empty one or one that is not a whole decimal
// number (leading blanks and a sign allowed, nothing after the digits)
// gives 0; n below 1 gives 0. A number outside the 16-bit range wraps as
// a 16-bit store of it would (70000 gives 4464).
std::int16_t EntryField(const std::string& entry, int n);

// The number after the first "Location=" of the entry; 0 when there is
// none, when the rest of the entry is not a whole decimal number, or when
// it lies outside the signed 32-bit range (an offset that cannot be meant).
std::int32_t EntryLocation(const std::string& entry);

// The decimal value of text when it is a whole decimal number: optional
// leading blanks, an optional sign, at least one digit, nothing after.
// Empty as well when the number does not fit 64 bits.
std::optional<std::int64_t> DecimalValue(std::string_view text);

// The decimal text of a 16-bit signed value, without blanks.
std::string IntToText(std::int16_t value);

// The text with every blank removed.
std::string RemoveBlanks(const std::string& text);

// Changes the letters a to z of text to A to Z in place.
void UpperCaseText(std::string& text);

// The text cut to the 255 characters an entry holds.
std::string CutToEntryLimit(std::string text);
