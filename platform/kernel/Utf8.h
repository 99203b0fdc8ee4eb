// The program's text is UTF-8 (its "ANSI" character set on Linux). These
// helpers step through it by characters. A byte that does not begin a
// well-formed sequence (a stray continuation byte, a cut or overlong
// sequence, a surrogate, a value past U+10FFFF) counts as one character
// of its own that reads as U+FFFD, so any bytes, such as a Linux file
// name, can be walked, drawn and kept unchanged.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace utf8 {

constexpr char32_t REPLACEMENT = 0xFFFD;

// The character at byte offset at (at < text.size()) and the number of
// bytes it takes (1 to 4; 1 for a byte that is not well-formed UTF-8).
struct Decoded {
  char32_t Code = 0;
  int Length = 1;
};
Decoded DecodeAt(std::string_view text, std::size_t at);

// The offset just past the character at at (text.size() at the end).
std::size_t Next(std::string_view text, std::size_t at);
// The offset of the character before at (0 at the start).
std::size_t Previous(std::string_view text, std::size_t at);
// The number of characters in text.
std::size_t Count(std::string_view text);

// The longest prefix of text of at most maxBytes bytes that does not end
// inside a character.
std::string_view CutToBytes(std::string_view text, std::size_t maxBytes);
// The longest prefix of text of at most maxCharacters characters.
std::string_view CutToCharacters(std::string_view text, std::size_t maxCharacters);

// The UTF-8 bytes of one code point (U+FFFD for a value that is not one).
std::string Encode(char32_t code);

// True when every byte of text belongs to a well-formed sequence.
bool IsValid(std::string_view text);

// text without a character cut short at its very end (a lead byte and
// fewer continuation bytes than it needs), as a cut by bytes leaves it.
std::string_view WithoutCutEnd(std::string_view text);

// text with each byte that is not well-formed UTF-8 replaced by U+FFFD,
// for files that must hold UTF-8 (desktop entries, host settings).
std::string Repaired(std::string_view text);

}  // namespace utf8
