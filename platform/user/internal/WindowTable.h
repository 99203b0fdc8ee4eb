// The user layer's own bookkeeping of classes and windows. Handles are
// slot numbers with a generation, so a handle of a destroyed window never
// names a newer one.
#pragma once

#include "platform/user/Window.h"

#include <cstdint>
#include <string>
#include <vector>

namespace user_internal {

struct WindowClassRecord {
  WNDCLASS Class;
  std::string Name;  // Class.lpszClassName points here
};

struct WindowRecord {
  HWND Handle = nullptr;
  const WindowClassRecord* Class = nullptr;
  WNDPROC Proc = nullptr;
  std::string Title;
  DWORD Style = 0;
  RECT Rect;  // relative to the parent's client area, or the screen
  HWND Parent = nullptr;  // of a WS_CHILD window
  HWND Owner = nullptr;   // of a top-level window made with a parent
  std::vector<HWND> Children;  // bottom of the z-order first
  int Id = 0;
  bool Destroying = false;
};

// The live record of a handle, or null (a stale or foreign handle).
WindowRecord* FindWindow(HWND window);
const WindowClassRecord* FindClass(const std::string& name);
// Top-level windows, bottom of the z-order first.
const std::vector<HWND>& TopLevelWindows();
// Forgets every window and class (tests).
void ResetWindows();

}  // namespace user_internal
