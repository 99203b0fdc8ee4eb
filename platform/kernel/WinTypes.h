// The basic types and handles of the platform's Win16-shaped interface.
// Sizes follow Windows 3.1 where stored data or the callers' arithmetic
// depend on them (WORD, LONG, the 16-bit INT of the Parts); message
// parameters are pointer-sized so that a pointer can travel in lParam.
#pragma once

#include <cstdint>

using BOOL = int;
using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = unsigned int;
using INT16 = std::int16_t;
using LONG = std::int32_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using COLORREF = std::uint32_t;

constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;

// Handles are opaque pointer types that are never dereferenced: each is a
// number the owning layer looks up in its own table, so a stale or foreign
// handle is detected instead of followed.
struct HWND_T;
struct HINSTANCE_T;
struct HDC_T;
struct HGDIOBJ_T;
struct HCURSOR_T;
struct HICON_T;
using HWND = HWND_T*;
using HINSTANCE = HINSTANCE_T*;
using HDC = HDC_T*;
using HGDIOBJ = HGDIOBJ_T*;
using HBITMAP = HGDIOBJ;
using HBRUSH = HGDIOBJ;
using HPEN = HGDIOBJ;
using HFONT = HGDIOBJ;
using HPALETTE = HGDIOBJ;
using HCURSOR = HCURSOR_T*;
using HICON = HICON_T*;

template <class H>
inline H HandleFromNumber(std::uintptr_t number) { return reinterpret_cast<H>(number); }
template <class H>
inline std::uintptr_t HandleNumber(H handle) { return reinterpret_cast<std::uintptr_t>(handle); }

struct POINT {
  int x = 0;
  int y = 0;
  friend bool operator==(const POINT&, const POINT&) = default;
};

struct RECT {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  friend bool operator==(const RECT&, const RECT&) = default;
};

constexpr WORD LOWORD(std::uintptr_t v) { return static_cast<WORD>(v & 0xFFFF); }
constexpr WORD HIWORD(std::uintptr_t v) { return static_cast<WORD>((v >> 16) & 0xFFFF); }
constexpr LPARAM MAKELPARAM(WORD low, WORD high) {
  return static_cast<LPARAM>(static_cast<DWORD>(low) | (static_cast<DWORD>(high) << 16));
}
constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) {
  return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) | (static_cast<COLORREF>(b) << 16);
}
constexpr BYTE GetRValue(COLORREF c) { return static_cast<BYTE>(c & 0xFF); }
constexpr BYTE GetGValue(COLORREF c) { return static_cast<BYTE>((c >> 8) & 0xFF); }
constexpr BYTE GetBValue(COLORREF c) { return static_cast<BYTE>((c >> 16) & 0xFF); }
