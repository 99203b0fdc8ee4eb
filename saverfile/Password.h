// The screen-saver password that the savers share: the scramble of what
// is typed, and its stored form. "Password" in the "ScreenSaver" section
// holds a salted slow hash (yescrypt) of the scrambled text, so the
// password cannot be read back from CONTROL.INI. A value of at most 40
// bytes that some typed password scrambles to, and that is no crypt hash
// (written by hand, or by an older version), is the scrambled text
// itself, and is replaced by a hash at the next change. Any other value (a
// cut or other hash, garbage no password scrambles to, a longer text) can
// never be matched, and counts as no password at all.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The one-byte key of the scramble, the same wherever a password is
// scrambled.
constexpr std::uint8_t SCRAMBLE_KEY = 0x2A;
// The most characters of a stored scrambled text (not of a hash).
constexpr std::size_t STORED_PASSWORD_LIMIT = 40;

// True for the bytes a scrambled text never gains: control characters and
// the blank (trimmed or meaningful in a profile line), DEL, the quote
// (stripped around a value), and ';', '=', '[', ']' of the INI syntax.
bool IsExcludedPasswordByte(std::uint8_t c);

// Letters a to z become capitals, then a forward and (from two characters
// on) a backward pass of guarded XORs. Same length as text; empty stays
// empty.
std::string ScramblePassword(std::string_view text);

// True when value is a whole yescrypt hash this program can check: the
// parameters of one of crypt's costs, a salt that decodes, and all of the
// hash.
bool IsPasswordHash(std::string_view value);

// True when value is a scrambled text that a typed password can match: 1
// to 40 bytes, not shaped as a crypt hash ("$ID$..."), and the scramble of
// some text of bytes that can be typed.
bool IsScrambledText(std::string_view value);

// The stored form of a new password: empty for an empty one, else a fresh
// hash of its scramble. Empty too when no hash can be made (then the
// caller must not store it: see PasswordHashFailed).
std::string StoredPasswordValue(std::string_view typed);

// A "Password" value as the saver keeps it at start-up: empty, a hash or
// an older scrambled text as it is; nothing for a value that no password
// can match, which the caller takes as no password.
std::optional<std::string> StoredPasswordFromProfile(std::string_view value);

// Whether typed is the password stored: its scramble checked against the
// hash, or compared with an older scrambled text byte for byte.
bool PasswordMatches(std::string_view stored, std::string_view typed);
