/*
 * Walks, cuts, checks and builds UTF-8 text without ever failing on bad bytes. DecodeAt decides
 * what one character is, and stepping, counting, cutting to a size, checking and repairing all
 * rest on it. It marks a malformed byte by REPLACEMENT with Length 1; a real U+FFFD in the text
 * has Length 3, and IsValid and Repaired rely on that difference.
 */
#include "platform/kernel/Utf8.h"

namespace utf8 {

namespace {

bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

}  // namespace

// The lead byte gives the length and the top bits, and each continuation byte adds six more: E2 82
// AC goes from 0x2 to 0x82 to 0x20AC.
Decoded DecodeAt(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) return {lead, 1};
  int length = 0;
  char32_t code = 0;
  char32_t least = 0;  // the smallest code point that needs this length
  // C0 and C1 could only start overlong forms of ASCII, and F5 and above only values past
  // U+10FFFF, so they fall to the last branch.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, code = lead & 0x1F, least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, code = lead & 0x0F, least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, code = lead & 0x07, least = 0x10000;
  } else {
    return {REPLACEMENT, 1};
  }
  // Must come before the loop, which would otherwise read past the end of text.
  if (at + length > text.size()) return {REPLACEMENT, 1};
  for (int i = 1; i < length; ++i) {
    const unsigned char b = byte(at + i);
    if (!IsContinuation(b)) return {REPLACEMENT, 1};
    code = (code << 6) | (b & 0x3F);
  }
  // Catches what the lead byte alone cannot show: E0 80 80 gives 0, below 0x800; ED A0 80 gives
  // the surrogate 0xD800; F4 90 80 80 gives 0x110000.
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
    return {REPLACEMENT, 1};
  }
  return {code, length};
}

std::size_t Next(std::string_view text, std::size_t at) {
  if (at >= text.size()) return text.size();
  return at + DecodeAt(text, at).Length;
}

std::size_t Previous(std::string_view text, std::size_t at) {
  if (at == 0) return 0;
  if (at > text.size()) at = text.size();
  // Back over at most three continuation bytes to a lead byte; when its
  // sequence ends exactly at at, that is the character, else the byte
  // before at stands alone.
  const std::size_t limit = at >= 4 ? at - 4 : 0;
  std::size_t start = at - 1;
  while (start > limit && IsContinuation(static_cast<unsigned char>(text[start]))) --start;
  // For "a" and E2 82 AC with at 4, start stops at 1 and 1 + 3 is 4, so 1 is returned. For "a" and
  // a stray 80 with at 2, start reaches 0 but 0 + 1 is not 2, so the result is 1.
  if (start + DecodeAt(text, start).Length == at) return start;
  return at - 1;
}

std::size_t Count(std::string_view text) {
  std::size_t n = 0;
  for (std::size_t at = 0; at < text.size(); at = Next(text, at)) ++n;
  return n;
}

std::string_view CutToBytes(std::string_view text, std::size_t maxBytes) {
  if (text.size() <= maxBytes) return text;
  std::size_t end = 0;
  while (end < text.size()) {
    const std::size_t next = Next(text, end);
    // With maxBytes 3, "a" followed by a three-byte character stops here, as next is 4, and only
    // "a" is kept.
    if (next > maxBytes) break;
    end = next;
  }
  return text.substr(0, end);
}

std::string_view CutToCharacters(std::string_view text, std::size_t maxCharacters) {
  std::size_t end = 0;
  for (std::size_t n = 0; n < maxCharacters && end < text.size(); ++n) end = Next(text, end);
  return text.substr(0, end);
}

std::string Encode(char32_t code) {
  if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) code = REPLACEMENT;
  std::string out;
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
  return out;
}

bool IsValid(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const Decoded d = DecodeAt(text, at);
    if (d.Code == REPLACEMENT && d.Length == 1) return false;
    at += d.Length;
  }
  return true;
}

// Three bytes back is enough, since a cut sequence has at most three of its four bytes. A text
// ending in E2 82 needs 3 but has 2, so both go; a stray byte counts as needing 1 and stays.
std::string_view WithoutCutEnd(std::string_view text) {
  // A lead byte within the last three bytes, followed only by continuation
  // bytes, fewer than its sequence needs.
  for (std::size_t back = 1; back <= 3 && back <= text.size(); ++back) {
    const std::size_t at = text.size() - back;
    const auto b = static_cast<unsigned char>(text[at]);
    if (IsContinuation(b)) continue;
    const std::size_t needed = b >= 0xF0 && b <= 0xF4   ? 4
                               : b >= 0xE0 && b <= 0xEF ? 3
                               : b >= 0xC2 && b <= 0xDF ? 2
                                                        : 1;
    return needed > back ? text.substr(0, at) : text;
  }
  return text;
}

std::string Repaired(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const Decoded d = DecodeAt(text, at);
    if (d.Code == REPLACEMENT && d.Length == 1) {
      // One bad byte becomes three, so the result can outgrow the reserved size. A cut E2 82 at
      // the end gives two replacement characters.
      out += Encode(REPLACEMENT);
    } else {
      out.append(text.substr(at, static_cast<std::size_t>(d.Length)));
    }
    at += static_cast<std::size_t>(d.Length);
  }
  return out;
}

}  // namespace utf8
