// SDL events as the platform's input: keys as Windows virtual-key codes
// with the character they make, the mouse in screen coordinates, and the
// window's close box as the system's request to close.
#pragma once

#include "platform/backend/Backend.h"

#include <SDL.h>

#include <vector>

// The virtual-key code of an SDL key, 0 for a key the platform does not know.
int VirtualKeyOfSdlKey(const SDL_Keysym& key);

// Appends what event means for the program to out (nothing for events it
// does not care about). Mouse positions are clamped to a screen of
// width x height.
void TranslateSdlEvent(const SDL_Event& event, int width, int height, std::vector<InputEvent>& out);
