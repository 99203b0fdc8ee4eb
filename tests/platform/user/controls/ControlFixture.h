// A host window for the control tests: a white top-level window at the
// screen's corner (so its client points are screen points) that records
// the WM_COMMAND and WM_DRAWITEM messages its controls send, and helpers
// that send real input through the queue.
#pragma once

#include "platform/backend/Framebuffer.h"
#include "platform/gdi/Objects.h"
#include "platform/user/Controls.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/Paint.h"
#include "platform/user/SystemColors.h"
#include "platform/user/Window.h"
#include "tests/support/PlatformFixture.h"

#include <string>
#include <vector>

namespace controltest {

struct Command {
  int Id;
  WORD Code;
  HWND Control;
  friend bool operator==(const Command&, const Command&) = default;
};

struct DrawItem {
  UINT CtlType;
  UINT CtlID;
  UINT Action;
  UINT State;
  RECT Rect;
};

class ControlFixture : public testsupport::PlatformFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A visible child control of the host.
  HWND Make(const char* className, const char* text, DWORD style, int x, int y, int width, int height, int id);
  // Dispatches everything due, paints included.
  void Pump();
  // Keys as a keyboard sends them, with the character each makes under
  // the Shift and Ctrl that Press holds.
  void Press(int virtualKey);
  void Release(int virtualKey);
  // A key pressed and released.
  void Key(int virtualKey);
  // Each character of UTF-8 text as a character without a key.
  void Type(const std::string& text);
  void MouseDown(int x, int y);
  void MouseMove(int x, int y);
  void MouseUp(int x, int y);
  void Click(int x, int y);
  std::uint32_t Pixel(int x, int y) const { return ScreenFramebuffer().Pixel(x, y); }
  // The screen's pixels of a rectangle, row by row.
  std::vector<std::uint32_t> Pixels(const RECT& rect) const;
  std::vector<Command> CommandsOf(HWND control) const;
  std::string Text(HWND control) const;

  HWND Host = nullptr;
  std::vector<Command> Commands;
  std::vector<DrawItem> DrawItems;
  // The host answers WM_CTLCOLOR with this brush (null: the default) and
  // notes the kinds asked for.
  HBRUSH CtlColorAnswer = nullptr;
  std::vector<WORD> CtlColorKinds;
  // Moves the virtual clock on (and what it makes due: timers, input).
  void RunFor(std::uint64_t milliseconds);

 private:
  testsupport::Held held_;
  void Add(InputEvent event);
};

// System colours as the screen holds them.
inline std::uint32_t Screen(int sysColor) {
  const COLORREF c = GetSysColor(sysColor);
  return (static_cast<std::uint32_t>(GetRValue(c)) << 16) | (static_cast<std::uint32_t>(GetGValue(c)) << 8) |
         GetBValue(c);
}

}  // namespace controltest
