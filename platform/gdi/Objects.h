// GDI objects in general: stock objects, deletion, GetObject, and the
// debug counters that let tests check that every handle made is freed.
#pragma once

#include "platform/kernel/WinTypes.h"

#include <cstddef>

// GetStockObject indices.
constexpr int WHITE_BRUSH = 0;
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int DKGRAY_BRUSH = 3;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int HOLLOW_BRUSH = NULL_BRUSH;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;
constexpr int OEM_FIXED_FONT = 10;
constexpr int ANSI_FIXED_FONT = 11;
constexpr int ANSI_VAR_FONT = 12;
constexpr int SYSTEM_FONT = 13;
constexpr int DEVICE_DEFAULT_FONT = 14;
constexpr int DEFAULT_PALETTE = 15;
constexpr int SYSTEM_FIXED_FONT = 16;

// Stock objects live for the whole run; DeleteObject of one succeeds and
// does nothing.
HGDIOBJ GetStockObject(int index);

// Fails (and reports) for an object still selected into a device context,
// as deleting it would leave the DC drawing with a dangling object: select
// the previous object back first. Stale and foreign handles fail too.
BOOL DeleteObject(HGDIOBJ object);

// Copies the object's description into buffer: BITMAP for a bitmap, LOGPEN,
// LOGBRUSH, LOGFONT, or for a palette its entry count as a WORD. Returns
// the bytes copied (at most size), or 0 for an invalid handle. A null
// buffer gives the size needed.
int GetObject(HGDIOBJ object, int size, void* buffer);

// The kind of a GDI object, or 0 (without a report) for a handle that
// names none: a way to ask whether a kept handle is still good.
constexpr DWORD OBJ_PEN = 1;
constexpr DWORD OBJ_BRUSH = 2;
constexpr DWORD OBJ_PAL = 5;
constexpr DWORD OBJ_FONT = 6;
constexpr DWORD OBJ_BITMAP = 7;
DWORD GetObjectType(HGDIOBJ object);

// Resets a brush's origin or a palette's mapping; TRUE for both.
BOOL UnrealizeObject(HGDIOBJ object);

// Hands an object over to the platform for the rest of the run, as the
// system colour brushes of the window layer are: from then on it behaves
// as a stock object (DeleteObject does nothing, the counter below leaves
// it out). FALSE for an invalid handle.
BOOL SetObjectSystemOwned(HGDIOBJ object);

// Debug counters: GDI objects made by the program and not yet deleted
// (stock objects not counted), and device contexts not yet deleted or
// released.
std::size_t GdiLiveObjectCount();
std::size_t GdiLiveDCCount();
// The bytes a bitmap's pixels take now (0 for an invalid handle): a
// bitmap made whole from a DIB of 8 bits or fewer keeps one byte a pixel,
// of 24 bits three, until something draws into it.
std::size_t GdiBitmapBytes(HBITMAP bitmap);

// Forgets every object and device context, so a test starts afresh.
// Handles of before stay invalid.
void ResetGdi();
