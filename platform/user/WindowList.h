// Every window as a line of text, for scripts and bug reports that need to
// know where dialogs and controls are without reading pixels (the input
// script's `windows FILE` command writes it).
//
// Top-level windows in z-order from the top, each followed by its children
// (theirs after them) in z-order from the top. Fields are separated by one
// tab: handle, parent (the owner of a top-level window; 0 for none), class,
// control id, x, y, width, height (the outer rectangle in screen pixels),
// client width, client height, visible, enabled, focused (each 0 or 1),
// checked (a BUTTON's BM_GETCHECK, else 0), text. The text is the window
// text, except that a password edit shows one asterisk a character and a
// list box its lines joined by " | ", the selected one in brackets; tabs
// and line breaks become blanks. Handles are decimal numbers.
#pragma once

#include <string>

std::string DescribeWindows();
