// SDL events as the platform's input: keys as Windows virtual-key codes,
// characters from SDL's text input (the desktop's keyboard layout, dead
// keys, Compose and input methods), the mouse in screen coordinates, and
// the window's close box as the system's request to close.
//
// A key brings its character once: the keys that make control characters
// (Enter, Esc, Backspace, Tab, Ctrl with a letter) carry them on the key,
// every printable character comes as a Char event from the text SDL
// gives. With Ctrl or the left Alt held, the key carries its ASCII
// character (for Alt's mnemonics) and the text the layout makes for it is
// dropped; AltGr (the right Alt) types what the layout gives.
#pragma once

#include "platform/backend/Backend.h"

#include <SDL.h>

#include <vector>

// The virtual-key code of an SDL key, 0 for a key the platform does not know.
int VirtualKeyOfSdlKey(const SDL_Keysym& key);

// What the translation remembers from one event to the next.
struct SdlInputState {
  bool DropText = false;  // the last key held Ctrl or the left Alt
};

// Appends what event means for the program to out (nothing for events it
// does not care about). Mouse positions are clamped to a screen of
// width x height.
void TranslateSdlEvent(const SDL_Event& event, int width, int height, SdlInputState& state,
                       std::vector<InputEvent>& out);
