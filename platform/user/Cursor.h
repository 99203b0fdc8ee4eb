// Cursors: the shapes the mouse pointer takes over windows. Over the
// emulated screen the pointer is the backend's own; a cursor whose every
// pixel is transparent hides it.
#pragma once

#include "platform/kernel/WinTypes.h"

#include <cstdint>
#include <vector>

// The standard arrow, as LoadCursor's name argument.
inline const char* const IDC_ARROW = reinterpret_cast<const char*>(std::uintptr_t{32512});

// A monochrome cursor from its AND and XOR masks (rows of width bits,
// padded to 16 bits). A pixel is transparent where AND is 1 and XOR is 0.
HCURSOR CreateCursor(HINSTANCE instance, int hotX, int hotY, int width, int height,
                     const void* andMask, const void* xorMask);
BOOL DestroyCursor(HCURSOR cursor);
// A system cursor (instance null, IDC_ARROW) or a cursor resource of the
// program registered under name. Null when there is none.
HCURSOR LoadCursor(HINSTANCE instance, const char* name);
// Makes cursor a resource that LoadCursor finds by name.
void RegisterCursorResource(const char* name, HCURSOR cursor);
// Returns the previous cursor.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
// True when every pixel of cursor is transparent.
bool IsCursorInvisible(HCURSOR cursor);
