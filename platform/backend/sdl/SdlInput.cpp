/*
 * Turns SDL events, one at a time, into input events appended to the caller's vector.
 * TranslateSdlEvent picks the path by event type: keys get a virtual-key code and perhaps a
 * character, text is split into characters, mouse positions are clamped, and a quit request
 * becomes a system command. A key press and the text it produces arrive as separate SDL events,
 * linked only by DropText in the caller's state. Events must therefore be passed in SDL's order
 * and with the same state object.
 */
#include "platform/backend/sdl/SdlInput.h"

#include "platform/backend/Keys.h"
#include "platform/kernel/Utf8.h"

#include <algorithm>
#include <string_view>

namespace {

constexpr unsigned SC_CLOSE_COMMAND = 0xF060;

// Goes by scancode, the key's position, so the layout does not matter. The result 0 also serves
// callers as the test for "not a keypad key".
int KeypadKey(SDL_Scancode code) {
  switch (code) {
    case SDL_SCANCODE_KP_0:
      return vk::NUMPAD0;
    case SDL_SCANCODE_KP_PERIOD:
      return vk::DECIMAL;
    case SDL_SCANCODE_KP_MULTIPLY:
      return vk::MULTIPLY;
    case SDL_SCANCODE_KP_PLUS:
      return vk::ADD;
    case SDL_SCANCODE_KP_MINUS:
      return vk::SUBTRACT;
    case SDL_SCANCODE_KP_DIVIDE:
      return vk::DIVIDE;
    case SDL_SCANCODE_KP_ENTER:
      return vk::RETURN;
    default:
      break;
  }
  // SDL numbers keypad 1 to 9 in a row with 0 after 9, which is why 0 has its own case above.
  // Keypad 7 gives NUMPAD0 + 1 + 6.
  if (code >= SDL_SCANCODE_KP_1 && code <= SDL_SCANCODE_KP_9) {
    return vk::NUMPAD0 + 1 + (code - SDL_SCANCODE_KP_1);
  }
  return 0;
}

// Ctrl, or the left Alt without AltGr: the key is a shortcut, not text.
bool IsShortcut(const SDL_Keysym& key) {
  // AltGr wins over the other modifiers, so a press reported with both Ctrl and AltGr still counts
  // as text.
  const bool altGr = (key.mod & (KMOD_RALT | KMOD_MODE)) != 0;
  return !altGr && (key.mod & (KMOD_CTRL | KMOD_LALT)) != 0;
}

// The character a key carries itself: a control character, or with a
// shortcut's modifiers the key's ASCII character. Printable characters
// otherwise come from the text input.
char CharacterOf(const SDL_Keysym& key, int virtualKey) {
  const bool shift = (key.mod & KMOD_SHIFT) != 0;
  const bool control = (key.mod & KMOD_CTRL) != 0;
  // Keypad digits and operators get their characters from the text input; returning one here too
  // would type them twice. Enter has no printable text and carries its own.
  if (KeypadKey(key.scancode) != 0) return virtualKey == vk::RETURN ? '\r' : 0;
  const bool letter = virtualKey >= 'A' && virtualKey <= 'Z';
  // Caps Lock turns the case of letters only.
  const bool caps = letter && (key.mod & KMOD_CAPS) != 0;
  // Shift and Caps Lock cancel out on a letter: with both on, shift != caps is false and the
  // letter is unshifted. For a digit caps is false, so Shift alone decides.
  const char c = KeyCharacter(virtualKey, shift != caps, control);
  // The cast matters where char is signed: a byte of 0x80 or more would be negative and pass as a
  // control character.
  const bool isControl = static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
  return isControl || IsShortcut(key) ? c : 0;
}

void AddKey(const SDL_KeyboardEvent& key, SdlInputState& state, std::vector<InputEvent>& out) {
  const int virtualKey = VirtualKeyOfSdlKey(key.keysym);
  // Set before the return for unknown keys, because such a key can still produce text. Otherwise
  // its text would be dropped if the press before it was a shortcut. Releases leave the flag
  // alone.
  if (key.type == SDL_KEYDOWN) state.DropText = IsShortcut(key.keysym);
  if (virtualKey == 0) return;
  InputEvent event;
  event.Type = key.type == SDL_KEYDOWN ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
  event.VirtualKey = virtualKey;
  // SDL has already dropped Alt from the modifiers when Alt itself comes
  // up; Windows still reports that release as a system key.
  event.AltDown = (key.keysym.mod & KMOD_ALT) != 0 || virtualKey == vk::MENU;
  if (event.Type == InputEvent::Kind::KeyDown)
    event.Character = static_cast<unsigned char>(CharacterOf(key.keysym, virtualKey));
  out.push_back(event);
}

// Each character of SDL's UTF-8 text as a Char event.
void AddText(const char* text, const SdlInputState& state, std::vector<InputEvent>& out) {
  if (state.DropText) return;
  const std::string_view s(text);
  // One SDL text event can hold several characters, for example from an input method, and each
  // becomes its own event.
  for (std::size_t at = 0; at < s.size(); at = utf8::Next(s, at)) {
    const char32_t c = utf8::DecodeAt(s, at).Code;
    if (c < 0x20 || c == 0x7F) continue;  // those come with their keys
    InputEvent event;
    event.Type = InputEvent::Kind::Char;
    event.Character = c;
    out.push_back(event);
  }
}

// Width and height must be at least 1, since std::clamp needs its lower bound not above the upper.
// On a screen 1024 wide, x = 1030 becomes 1023 and x = -5 becomes 0.
void AddMouse(InputEvent::Kind kind, int x, int y, int width, int height, InputEvent::Button which,
              std::vector<InputEvent>& out) {
  InputEvent event;
  event.Type = kind;
  event.X = std::clamp(x, 0, width - 1);
  event.Y = std::clamp(y, 0, height - 1);
  event.Which = which;
  out.push_back(event);
}

}  // namespace

int VirtualKeyOfSdlKey(const SDL_Keysym& key) {
  if (const int keypad = KeypadKey(key.scancode)) return keypad;
  const SDL_Keycode code = key.sym;
  // SDL's letter keycodes are lower-case ASCII, virtual-key codes upper-case: 'c' gives 'C'.
  if (code >= SDLK_a && code <= SDLK_z) return static_cast<int>(code - SDLK_a + 'A');
  // Other printable keys have their unshifted character as keycode.
  if (code >= 0x20 && code < 0x7F) {
    // Only the key is taken from the stroke, not its modifiers. A character that has no stroke
    // gives 0, and AddKey then emits no key event.
    const std::optional<KeyStroke> stroke = KeyOfCharacter(static_cast<char>(code));
    return stroke ? stroke->VirtualKey : 0;
  }
  if (code >= SDLK_F1 && code <= SDLK_F12) return vk::F1 + static_cast<int>(code - SDLK_F1);
  switch (code) {
    case SDLK_RETURN:
      return vk::RETURN;
    case SDLK_ESCAPE:
      return vk::ESCAPE;
    case SDLK_BACKSPACE:
      return vk::BACK;
    case SDLK_TAB:
      return vk::TAB;
    case SDLK_DELETE:
      return vk::DELETE_KEY;
    case SDLK_INSERT:
      return vk::INSERT;
    case SDLK_HOME:
      return vk::HOME;
    case SDLK_END:
      return vk::END;
    case SDLK_PAGEUP:
      return vk::PRIOR;
    case SDLK_PAGEDOWN:
      return vk::NEXT;
    case SDLK_LEFT:
      return vk::LEFT;
    case SDLK_RIGHT:
      return vk::RIGHT;
    case SDLK_UP:
      return vk::UP;
    case SDLK_DOWN:
      return vk::DOWN;
    // Left and right modifiers share one code here; telling the two Alts apart is left to the
    // modifier bits in IsShortcut.
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
      return vk::SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
      return vk::CONTROL;
    case SDLK_LALT:
    case SDLK_RALT:
      return vk::MENU;
    case SDLK_CAPSLOCK:
      return vk::CAPITAL;
    case SDLK_PAUSE:
      return vk::PAUSE;
    case SDLK_PRINTSCREEN:
      return vk::SNAPSHOT;
    case SDLK_NUMLOCKCLEAR:
      return vk::NUMLOCK;
    case SDLK_SCROLLLOCK:
      return vk::SCROLL;
    default:
      return 0;
  }
}

void TranslateSdlEvent(const SDL_Event& event, int width, int height, SdlInputState& state,
                       std::vector<InputEvent>& out) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      AddKey(event.key, state, out);
      break;
    case SDL_TEXTINPUT:
      AddText(event.text.text, state, out);
      break;
    case SDL_MOUSEMOTION:
      // A move has no button of its own; Left just fills the parameter and does not mean that
      // button is held.
      AddMouse(InputEvent::Kind::MouseMove, event.motion.x, event.motion.y, width, height,
               InputEvent::Button::Left, out);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      InputEvent::Button which;
      switch (event.button.button) {
        case SDL_BUTTON_LEFT:
          which = InputEvent::Button::Left;
          break;
        case SDL_BUTTON_RIGHT:
          which = InputEvent::Button::Right;
          break;
        case SDL_BUTTON_MIDDLE:
          which = InputEvent::Button::Middle;
          break;
        default:
          // Other buttons, such as side buttons, produce no event, and leaving here keeps the
          // unset button from being used.
          return;
      }
      const auto kind = event.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::ButtonDown
                                                          : InputEvent::Kind::ButtonUp;
      AddMouse(kind, event.button.x, event.button.y, width, height, which, out);
      break;
    }
    case SDL_QUIT: {
      InputEvent close;
      close.Type = InputEvent::Kind::SystemCommand;
      close.Command = SC_CLOSE_COMMAND;
      out.push_back(close);
      break;
    }
    default:
      break;
  }
}
