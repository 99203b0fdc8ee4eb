#include "saverfile/Password.h"

#include <crypt.h>

#include <cstring>
#include <memory>

namespace {

constexpr unsigned long PASSWORD_HASH_COST = 7;

std::uint8_t GuardedXor(std::size_t key, std::uint8_t c) {
  const auto x = static_cast<std::uint8_t>(c ^ static_cast<std::uint8_t>(key & 0xFF));
  return IsExcludedPasswordByte(x) ? c : x;
}

// Compares without stopping at the first difference, so the time taken
// says nothing of how much of a guess was right.
bool SameBytes(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  unsigned char difference = 0;
  for (std::size_t i = 0; i < a.size(); ++i) difference |= static_cast<unsigned char>(a[i] ^ b[i]);
  return difference == 0;
}

// crypt's answer for phrase under setting (a hash, or a fresh salt), or
// empty when it has none.
std::string Crypt(const std::string& phrase, const char* setting) {
  auto data = std::make_unique<crypt_data>();
  std::memset(data.get(), 0, sizeof *data);
  const char* hash = crypt_rn(phrase.c_str(), setting, data.get(), sizeof *data);
  if (hash == nullptr || hash[0] == '*') return {};
  return hash;
}

}  // namespace

bool IsExcludedPasswordByte(std::uint8_t c) {
  return c <= 0x20 || c == 0x7F || c == '"' || c == ';' || c == '=' || c == '[' || c == ']';
}

std::string ScramblePassword(std::string_view text) {
  std::string s(text);
  const std::size_t n = s.size();
  auto at = [&s](std::size_t position) { return static_cast<std::uint8_t>(s[position - 1]); };
  auto set = [&s](std::size_t position, std::uint8_t c) { s[position - 1] = static_cast<char>(c); };
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  for (std::size_t i = 1; i <= n; ++i) {
    std::uint8_t c = GuardedXor(n, at(i));
    if (i == 1) {
      c = GuardedXor(SCRAMBLE_KEY, c);
    } else {
      c = GuardedXor(i - 1, c);
      c = GuardedXor(at(i - 1), c);
    }
    set(i, c);
  }
  if (n >= 2) {
    for (std::size_t i = n; i >= 1; --i) {
      std::uint8_t c = GuardedXor(n, at(i));
      if (i == n) {
        c = GuardedXor(SCRAMBLE_KEY, c);
      } else {
        c = GuardedXor(i - 1, c);
        c = GuardedXor(at(i + 1), c);
      }
      set(i, c);
    }
  }
  return s;
}

bool IsPasswordHash(std::string_view value) {
  if (value.substr(0, 3) != "$y$") return false;
  const std::string setting(value);
  return crypt_checksalt(setting.c_str()) == CRYPT_SALT_OK;
}

std::string StoredPasswordValue(std::string_view typed) {
  if (typed.empty()) return {};
  char salt[CRYPT_GENSALT_OUTPUT_SIZE];
  // Cost 7 makes one guess take about a tenth of a second on a current
  // processor (the default, 5, about a thirtieth); the salt's random bytes
  // come from the system's own source.
  if (crypt_gensalt_rn("$y$", PASSWORD_HASH_COST, nullptr, 0, salt, sizeof salt) == nullptr) return {};
  return Crypt(ScramblePassword(typed), salt);
}

std::string StoredPasswordFromProfile(std::string_view value) {
  if (IsPasswordHash(value)) return std::string(value);
  return std::string(value.substr(0, STORED_PASSWORD_LIMIT));
}

bool PasswordMatches(std::string_view stored, std::string_view typed) {
  const std::string scrambled = ScramblePassword(typed);
  if (!IsPasswordHash(stored)) return SameBytes(scrambled, stored);
  const std::string setting(stored);
  return SameBytes(Crypt(scrambled, setting.c_str()), stored);
}
