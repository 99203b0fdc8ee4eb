/*
 * Translates between ASCII characters, virtual-key codes and key names for a US keyboard. Letters
 * and function keys are worked out by arithmetic on their codes; the rest comes from two constant
 * tables, one searched in both directions between symbol keys and their characters, the other from
 * name to code. The functions keep no state, and a lookup that finds nothing gives nullopt, or 0
 * where a character is returned.
 */
#include "platform/backend/Keys.h"

#include <cctype>
#include <string>

namespace {

struct SymbolKey {
  int VirtualKey;
  char Plain;
  char Shifted;
};

// The keys of a US keyboard that make a character other than a letter.
constexpr SymbolKey SYMBOL_KEYS[] = {
    {'0', '0', ')'},           {'1', '1', '!'},
    {'2', '2', '@'},           {'3', '3', '#'},
    {'4', '4', '$'},           {'5', '5', '%'},
    {'6', '6', '^'},           {'7', '7', '&'},
    {'8', '8', '*'},           {'9', '9', '('},
    {vk::SPACE, ' ', ' '},     {vk::OEM_1, ';', ':'},
    {vk::OEM_PLUS, '=', '+'},  {vk::OEM_COMMA, ',', '<'},
    {vk::OEM_MINUS, '-', '_'}, {vk::OEM_PERIOD, '.', '>'},
    {vk::OEM_2, '/', '?'},     {vk::OEM_3, '`', '~'},
    {vk::OEM_4, '[', '{'},     {vk::OEM_5, '\\', '|'},
    {vk::OEM_6, ']', '}'},     {vk::OEM_7, '\'', '"'},
};

struct NamedKey {
  const char* Name;
  int VirtualKey;
};

// Names are kept in lower case because KeyFromName lowers what it is given before comparing; a new
// entry with a capital would never match.
constexpr NamedKey NAMED_KEYS[] = {
    {"escape", vk::ESCAPE}, {"esc", vk::ESCAPE},     {"return", vk::RETURN},
    {"enter", vk::RETURN},  {"tab", vk::TAB},        {"space", vk::SPACE},
    {"alt", vk::MENU},      {"shift", vk::SHIFT},    {"control", vk::CONTROL},
    {"ctrl", vk::CONTROL},  {"backspace", vk::BACK}, {"delete", vk::DELETE_KEY},
    {"insert", vk::INSERT}, {"left", vk::LEFT},      {"right", vk::RIGHT},
    {"up", vk::UP},         {"down", vk::DOWN},      {"home", vk::HOME},
    {"end", vk::END},       {"pageup", vk::PRIOR},   {"pagedown", vk::NEXT},
};

std::string Lower(std::string_view text) {
  std::string lower(text);
  // The cast to unsigned char is needed because tolower is undefined for negative values, which a
  // plain char above ASCII can have.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

}  // namespace

std::optional<KeyStroke> KeyOfCharacter(char c) {
  if (c >= 'a' && c <= 'z') return KeyStroke{c - 'a' + 'A', false};
  if (c >= 'A' && c <= 'Z') return KeyStroke{c, true};
  for (const SymbolKey& key : SYMBOL_KEYS) {
    // Space has the same character in both columns, so testing the plain one first reports it
    // without Shift.
    if (c == key.Plain) return KeyStroke{key.VirtualKey, false};
    if (c == key.Shifted) return KeyStroke{key.VirtualKey, true};
  }
  return std::nullopt;
}

char KeyCharacter(int virtualKey, bool shift, bool control) {
  if (virtualKey >= 'A' && virtualKey <= 'Z') {
    // Control wins over Shift: with either, Ctrl+C gives 'C' - 'A' + 1 = 3.
    if (control) return static_cast<char>(virtualKey - 'A' + 1);
    return static_cast<char>(shift ? virtualKey : virtualKey - 'A' + 'a');
  }
  switch (virtualKey) {
    case vk::RETURN:
      return '\r';
    case vk::ESCAPE:
      return 0x1B;
    case vk::BACK:
      return 0x08;
    case vk::TAB:
      return '\t';
    default:
      break;
  }
  // The four keys above keep their character under Control, while symbol keys make none with it.
  if (control) return 0;
  for (const SymbolKey& key : SYMBOL_KEYS) {
    if (key.VirtualKey == virtualKey) return shift ? key.Shifted : key.Plain;
  }
  return 0;
}

std::optional<int> KeyFromName(std::string_view name) {
  const std::string lower = Lower(name);
  if (lower.size() == 1) {
    const char c = lower[0];
    if (c >= 'a' && c <= 'z') return c - 'a' + 'A';
    if (c >= '0' && c <= '9') return static_cast<int>(c);
  }
  for (const NamedKey& key : NAMED_KEYS) {
    if (lower == key.Name) return key.VirtualKey;
  }
  if (lower.size() >= 2 && lower.size() <= 3 && lower[0] == 'f') {
    int n = 0;
    for (std::size_t i = 1; i < lower.size(); ++i) {
      if (!std::isdigit(static_cast<unsigned char>(lower[i]))) return std::nullopt;
      n = n * 10 + (lower[i] - '0');
    }
    // "f10" gives F1 + 9, while "f0", "f01" and "f13" end as nullopt. A lone "f" was already taken
    // as the letter.
    if (lower[1] != '0' && n >= 1 && n <= 12) return vk::F1 + n - 1;
  }
  return std::nullopt;
}
