/*
 * Decides whether a file name fits a list of wildcard masks, and takes the extension from a name
 * or mask. MatchesFileMask cuts the list at each ';', trims every piece and stops at the first
 * that MatchesOne accepts. MatchesOne settles the DOS special cases, hidden names, "*.*" and a
 * trailing "*.", before leaving the rest to Glob, which compares character by character. Nothing
 * is kept between calls, so the functions can be called in any order.
 */
#include "platform/commdlg/FileMask.h"

#include <cctype>

namespace commdlg {
namespace {

bool SameLetter(char a, char b) {
  // tolower is undefined for a negative int other than EOF, and a plain char above 127 may be
  // negative, hence the casts. Bytes are compared one at a time, so the two cases of a multi-byte
  // UTF-8 letter stay different.
  return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
}

// Both strings must be used up for a match. On a mismatch the last '*' is made to swallow one more
// character and matching restarts behind it. With "aab" and "*ab", the 'b' of the mask first meets
// the second 'a'; resume moves to index 1, and "ab" then matches to the end.
bool Glob(const char* name, const char* mask) {
  // Iterative matching with one backtrack point for the last '*'.
  const char* star = nullptr;
  const char* resume = nullptr;
  while (*name) {
    if (*mask == '*') {
      star = mask++;
      resume = name;
    } else if (*mask == '?' || (*mask && SameLetter(*mask, *name))) {
      ++mask;
      ++name;
    } else if (star) {
      mask = star + 1;
      name = ++resume;
    } else {
      return false;
    }
  }
  while (*mask == '*') ++mask;
  return *mask == 0;
}

bool MatchesOne(const std::string& name, const std::string& mask) {
  if (mask.empty()) return false;
  // This must come before the "*.*" shortcut, which would otherwise list the hidden names too.
  if (!name.empty() && name[0] == '.' && mask[0] != '.') return false;
  // Glob would insist on a real dot here and turn down "readme".
  if (mask == "*.*") return true;
  // "name." asks for names without an extension, as "*." does in DOS.
  if (mask.size() >= 2 && mask.back() == '.' && mask[mask.size() - 2] == '*') {
    // The search for a dot starts at index 1, so the leading dot of a hidden name is not taken for
    // an extension: ".profile" matches ".*.". The mask's final dot is cut off before Glob, since
    // the name has no dot there to match it.
    return name.find('.', 1) == std::string::npos && Glob(name.c_str(), mask.substr(0, mask.size() - 1).c_str());
  }
  return Glob(name.c_str(), mask.c_str());
}

std::string Trim(const std::string& text) {
  std::size_t begin = 0, end = text.size();
  while (begin < end && text[begin] == ' ') ++begin;
  while (end > begin && text[end - 1] == ' ') --end;
  return text.substr(begin, end - begin);
}

}  // namespace

bool HasWildcards(const std::string& text) { return text.find_first_of("*?") != std::string::npos; }

bool MatchesFileMask(const std::string& name, const std::string& masks) {
  std::size_t start = 0;
  // With <= an empty list, or one ending in ';', still yields a last empty piece, which MatchesOne
  // refuses. After the last piece start is masks.size() + 1, which ends the loop.
  while (start <= masks.size()) {
    std::size_t end = masks.find(';', start);
    if (end == std::string::npos) end = masks.size();
    if (MatchesOne(name, Trim(masks.substr(start, end - start)))) return true;
    start = end + 1;
  }
  return false;
}

// Of a list only the first mask counts: "*.bmp;*.dib" gives "bmp".
std::string ExtensionOf(const std::string& text) {
  const std::string name = Trim(text.substr(0, text.find(';')));
  const std::size_t dot = name.rfind('.');
  // A lone leading dot marks a hidden name, so ".profile" has no extension, and neither has
  // "name." with nothing after its dot. As rfind takes the last dot, "a.tar.gz" gives "gz".
  if (dot == std::string::npos || dot == 0 || dot + 1 >= name.size()) return "";
  const std::string ext = name.substr(dot + 1);
  if (HasWildcards(ext)) return "";
  return ext;
}

}  // namespace commdlg
