// The program's resources by name: bitmaps (whole BMP files), icons (32 by
// 32 ARGB pictures) and cursors. The program registers them at start-up;
// LoadBitmap, LoadIcon and LoadCursor find them without regard to case.
// A bitmap or icon may be registered as a function that draws it: it is
// drawn the first time it is loaded, so a run that never shows it (a
// saver) never pays for it.
// The system icons of the message box (IDI_HAND, IDI_QUESTION,
// IDI_EXCLAMATION, IDI_ASTERISK) and IDI_APPLICATION are drawn by the
// platform itself.
#pragma once

#include "platform/kernel/WinTypes.h"
#include "platform/user/Cursor.h"

#include <cstdint>
#include <functional>
#include <vector>

// Resource numbers passed where a name is expected, as MAKEINTRESOURCE does.
inline const char* MAKEINTRESOURCE(std::uintptr_t number) { return reinterpret_cast<const char*>(number); }
inline bool IS_INTRESOURCE(const char* name) { return reinterpret_cast<std::uintptr_t>(name) < 0x10000; }

inline const char* const IDI_APPLICATION = MAKEINTRESOURCE(32512);
inline const char* const IDI_HAND = MAKEINTRESOURCE(32513);
inline const char* const IDI_QUESTION = MAKEINTRESOURCE(32514);
inline const char* const IDI_EXCLAMATION = MAKEINTRESOURCE(32515);
inline const char* const IDI_ASTERISK = MAKEINTRESOURCE(32516);

constexpr int ICON_SIZE = 32;

// dibFile: a whole BMP file's bytes. Replaces a bitmap of the same name.
void RegisterBitmapResource(const char* name, std::vector<std::uint8_t> dibFile);
void RegisterBitmapResource(const char* name, std::function<std::vector<std::uint8_t>()> drawDibFile);
// argb: width × height pixels, rows top down, 0xAARRGGBB (alpha 0: transparent).
void RegisterIconResource(const char* name, int width, int height, std::vector<std::uint32_t> argb);
void RegisterIconResource(const char* name, int width, int height, std::function<std::vector<std::uint32_t>()> drawArgb);

// A new device-dependent bitmap made from the resource (the caller deletes
// it with DeleteObject); null when there is none or its bytes are no BMP.
HBITMAP LoadBitmap(HINSTANCE instance, const char* name);
// A system icon (instance null, IDI_*) or an icon resource; icons are
// shared and never destroyed. Null when there is none.
HICON LoadIcon(HINSTANCE instance, const char* name);
// Draws icon with its top-left corner at x, y; transparent pixels leave
// what lies under them.
BOOL DrawIcon(HDC dc, int x, int y, HICON icon);
// The icon's pixels (rows top down, 0xAARRGGBB) and size; false for a
// handle that is no icon.
bool GetIconPixels(HICON icon, int* width, int* height, std::vector<std::uint32_t>* argb);
// Forgets every registered bitmap and icon (tests).
void ResetResources();
