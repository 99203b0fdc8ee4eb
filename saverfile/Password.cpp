#include "saverfile/Password.h"

#include <crypt.h>

#include <bitset>
#include <cstring>
#include <memory>
#include <vector>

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

// A yescrypt hash: 256 bits in crypt's base-64 alphabet.
constexpr std::size_t YESCRYPT_HASH_LENGTH = 43;
constexpr char CRYPT_ALPHABET[] = "./0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr unsigned long LOWEST_COST = 1;
constexpr unsigned long HIGHEST_COST = 11;

// The settings crypt makes for yescrypt at cost, with a salt of zeros.
std::string YescryptSetting(unsigned long cost) {
  const char zeros[16] = {};
  char setting[CRYPT_GENSALT_OUTPUT_SIZE];
  if (crypt_gensalt_rn("$y$", cost, zeros, sizeof zeros, setting, sizeof setting) == nullptr) return {};
  return setting;
}

// "$y$PARAMETERS$", the setting of the cheapest cost without its salt.
const std::string& CheapestYescryptSetting() {
  static const std::string setting = [] {
    const std::string whole = YescryptSetting(LOWEST_COST);
    return whole.substr(0, whole.find('$', 3) + 1);
  }();
  return setting;
}

// Parameters that crypt makes for one of its costs. Others are refused: a
// mistyped one may ask for more memory or time than a check can have.
bool KnownYescryptParameters(std::string_view parameters) {
  for (unsigned long cost = LOWEST_COST; cost <= HIGHEST_COST; ++cost) {
    const std::string setting = YescryptSetting(cost);
    if (setting.size() > 3 && std::string_view(setting).substr(3, setting.find('$', 3) - 3) == parameters) return true;
  }
  return false;
}

// "$ID$...": meant as a hash of some crypt method, whole or not.
bool LooksLikeCryptHash(std::string_view value) {
  if (value.empty() || value.front() != '$') return false;
  const std::size_t end = value.find('$', 1);
  if (end == std::string_view::npos || end == 1) return false;
  const std::string_view id = value.substr(1, end - 1);
  return id.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789") == std::string_view::npos;
}

using ByteSet = std::bitset<256>;

// The bytes c with GuardedXor(key, c) == y.
ByteSet GuardedXorSources(std::size_t key, std::uint8_t y) {
  ByteSet sources;
  for (unsigned c = 0; c < 256; ++c) sources[c] = GuardedXor(key, static_cast<std::uint8_t>(c)) == y;
  return sources;
}

// A byte of a password as the scramble sees it: typed (a control
// character cannot be), with its small letters already made capitals.
bool CanBeTyped(unsigned c) { return c >= 0x20 && c != 0x7F && !(c >= 'a' && c <= 'z'); }

// Whether some typed password scrambles to value. The backward pass
// changed each byte with its right neighbour as already changed, which is
// value's own next byte, so each byte's value after the forward pass has
// a few candidates of its own. The forward pass used the left neighbour
// as that pass left it, so the values it can reach are followed from
// left to right: a position none of them reaches has no typed source.
bool HasTypedSource(std::string_view value) {
  const std::size_t n = value.size();
  const auto at = [value](std::size_t position) { return static_cast<std::uint8_t>(value[position - 1]); };
  std::vector<ByteSet> afterForward(n + 1);
  for (std::size_t i = 1; i <= n; ++i) {
    if (n == 1) {
      afterForward[i][at(i)] = true;
      continue;
    }
    // Undone last step first: the neighbour's XOR, the position's, the length's.
    const ByteSet last = i == n ? GuardedXorSources(SCRAMBLE_KEY, at(i)) : GuardedXorSources(at(i + 1), at(i));
    for (unsigned x = 0; x < 256; ++x) {
      if (!last[x]) continue;
      const ByteSet middle = i == n ? ByteSet().set(x) : GuardedXorSources(i - 1, static_cast<std::uint8_t>(x));
      for (unsigned m = 0; m < 256; ++m) {
        if (middle[m]) afterForward[i] |= GuardedXorSources(n, static_cast<std::uint8_t>(m));
      }
    }
  }
  ByteSet reached;  // what the forward pass can have left at the position before
  for (std::size_t i = 1; i <= n; ++i) {
    ByteSet next;
    for (unsigned left = 0; left < 256; ++left) {
      if (i > 1 && !reached[left]) continue;
      for (unsigned c = 0; c < 256; ++c) {
        if (!CanBeTyped(c)) continue;
        const std::uint8_t lengthed = GuardedXor(n, static_cast<std::uint8_t>(c));
        next[i == 1 ? GuardedXor(SCRAMBLE_KEY, lengthed) : GuardedXor(left, GuardedXor(i - 1, lengthed))] = true;
      }
      if (i == 1) break;  // the first byte has no left neighbour
    }
    reached = next & afterForward[i];
    if (reached.none()) return false;
  }
  return true;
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
  // "$y$" PARAMETERS "$" SALT "$" HASH, whole: crypt itself takes a cut
  // hash as a setting and answers with a hash that never matches it.
  if (value.substr(0, 3) != "$y$") return false;
  const std::size_t saltStart = value.find('$', 3);
  const std::size_t hashStart = saltStart == std::string_view::npos ? saltStart : value.find('$', saltStart + 1);
  if (hashStart == std::string_view::npos) return false;
  const std::string_view hash = value.substr(hashStart + 1);
  const bool hashWhole = hash.size() == YESCRYPT_HASH_LENGTH &&
                         hash.find_first_not_of(CRYPT_ALPHABET) == std::string_view::npos;
  if (!hashWhole || !KnownYescryptParameters(value.substr(3, saltStart - 3))) return false;
  // Whether the salt decodes, asked at the cheapest cost.
  const std::string cheapSetting = std::string(CheapestYescryptSetting()) + std::string(value.substr(saltStart + 1, hashStart - saltStart - 1));
  return !Crypt("", cheapSetting.c_str()).empty();
}

bool IsScrambledText(std::string_view value) {
  if (value.empty() || value.size() > STORED_PASSWORD_LIMIT || LooksLikeCryptHash(value)) return false;
  return HasTypedSource(value);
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

std::optional<std::string> StoredPasswordFromProfile(std::string_view value) {
  if (value.empty() || IsPasswordHash(value) || IsScrambledText(value)) return std::string(value);
  return std::nullopt;
}

bool PasswordMatches(std::string_view stored, std::string_view typed) {
  const std::string scrambled = ScramblePassword(typed);
  if (!IsPasswordHash(stored)) return SameBytes(scrambled, stored);
  const std::string setting(stored);
  return SameBytes(Crypt(scrambled, setting.c_str()), stored);
}
