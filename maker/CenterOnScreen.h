// Where the maker's dialogs go: their client area centred across the
// screen, and its middle at 1/2.3 of the screen's height, above the middle.
// The screen's size is the display's as the dialog is placed.
#pragma once

#include "platform/kernel/WinTypes.h"

// The outer rectangle for a client area of clientWidth x clientHeight on a
// screen of screenWidth x screenHeight: width w + 2 dialog frames, height h
// + 2 dialog frames (+ a caption when withCaption); x = screen width div 2
// - w div 2, y = Round(screen height / 2.3) - h div 2.
RECT CenteredPlacement(int clientWidth, int clientHeight, int screenWidth, int screenHeight,
                       bool withCaption);

// Moves window there, repainting, from its client rectangle.
void CenterOnScreen(HWND window);
// The same for a dialog without a title bar: no caption height.
void CenterOnScreenWithoutCaption(HWND window);
