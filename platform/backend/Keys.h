// Keys as the backends report them: Windows virtual-key codes, the
// characters keys make on a US keyboard, and the key names of input
// scripts. The user layer names the same codes VK_...; the backend sits
// below it, so it keeps its own copy of the numbers it produces.
#pragma once

#include <optional>
#include <string_view>

namespace vk {

constexpr int BACK = 0x08;
constexpr int TAB = 0x09;
constexpr int RETURN = 0x0D;
constexpr int SHIFT = 0x10;
constexpr int CONTROL = 0x11;
constexpr int MENU = 0x12;  // Alt
constexpr int PAUSE = 0x13;
constexpr int CAPITAL = 0x14;
constexpr int ESCAPE = 0x1B;
constexpr int SPACE = 0x20;
constexpr int PRIOR = 0x21;  // Page Up
constexpr int NEXT = 0x22;   // Page Down
constexpr int END = 0x23;
constexpr int HOME = 0x24;
constexpr int LEFT = 0x25;
constexpr int UP = 0x26;
constexpr int RIGHT = 0x27;
constexpr int DOWN = 0x28;
constexpr int SNAPSHOT = 0x2C;  // Print Screen
constexpr int INSERT = 0x2D;
constexpr int DELETE_KEY = 0x2E;
constexpr int NUMPAD0 = 0x60;
constexpr int MULTIPLY = 0x6A;
constexpr int ADD = 0x6B;
constexpr int SUBTRACT = 0x6D;
constexpr int DECIMAL = 0x6E;
constexpr int DIVIDE = 0x6F;
constexpr int F1 = 0x70;
constexpr int NUMLOCK = 0x90;
constexpr int SCROLL = 0x91;
// The punctuation keys of a US keyboard.
constexpr int OEM_1 = 0xBA;  // ; :
constexpr int OEM_PLUS = 0xBB;
constexpr int OEM_COMMA = 0xBC;
constexpr int OEM_MINUS = 0xBD;
constexpr int OEM_PERIOD = 0xBE;
constexpr int OEM_2 = 0xBF;  // / ?
constexpr int OEM_3 = 0xC0;  // ` ~
constexpr int OEM_4 = 0xDB;  // [ {
constexpr int OEM_5 = 0xDC;  // \ |
constexpr int OEM_6 = 0xDD;  // ] }
constexpr int OEM_7 = 0xDE;  // ' "

}  // namespace vk

// The key that types a printable ASCII character, and whether Shift is
// needed for it ('A' is the A key with Shift, '!' the 1 key with Shift).
struct KeyStroke {
  int VirtualKey = 0;
  bool Shift = false;
};
std::optional<KeyStroke> KeyOfCharacter(char c);

// The character a key makes with the given modifiers, 0 for none.
// Control with a letter makes the control character (Ctrl+A is 1).
char KeyCharacter(int virtualKey, bool shift, bool control = false);

// The key a script names: "Escape", "Return" or "Enter", "F4", "a", "7",
// "PageUp"...; case does not matter.
std::optional<int> KeyFromName(std::string_view name);
