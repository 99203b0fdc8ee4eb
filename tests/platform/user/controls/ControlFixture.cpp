/*
 * Puts controls in one host window, feeds them input and records what they tell their parent. Each
 * input helper goes through Add, which stamps the event with the current clock time and pumps at
 * once, so a test can check the result on the next line. The host's window procedure is a plain
 * function, so it reaches the running test through file-level pointers that SetUp sets before
 * creating the host and TearDown clears.
 */
#include "tests/platform/user/controls/ControlFixture.h"

#include "platform/kernel/Utf8.h"

#include "platform/gdi/Draw.h"
#include "platform/kernel/Clock.h"
#include "platform/user/MessagePump.h"
#include "platform/user/Input.h"

namespace controltest {
namespace {

ControlFixture* current = nullptr;
// Points at the fixture's member, not at a brush, so a test can change the answer after SetUp.
HBRUSH* ctlColorAnswer = nullptr;
std::vector<WORD>* ctlColorKinds = nullptr;
std::vector<Command>* commands = nullptr;
std::vector<DrawItem>* drawItems = nullptr;

LRESULT HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && commands) {
    commands->push_back({static_cast<int>(wParam), CommandCode(lParam), CommandControl(lParam)});
    return 0;
  }
  if (message == WM_CTLCOLOR && ctlColorKinds) {
    // The kind is noted even when no brush is set; a null brush falls through to DefWindowProc.
    ctlColorKinds->push_back(CommandCode(lParam));
    if (*ctlColorAnswer) return reinterpret_cast<LRESULT>(*ctlColorAnswer);
  }
  if (message == WM_DRAWITEM && drawItems) {
    const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    drawItems->push_back({item->CtlType, item->CtlID, item->itemAction, item->itemState, item->rcItem});
    // The owner paints the item black while selected, else grey.
    FillRect(item->hDC, &item->rcItem,
             GetStockObject((item->itemState & ODS_SELECTED) ? BLACK_BRUSH : GRAY_BRUSH));
    return TRUE;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

}  // namespace

void ControlFixture::SetUp() {
  PlatformFixture::SetUp();
  ResetGdi();
  ScreenFramebuffer().Resize(640, 480);
  current = this;
  commands = &Commands;
  drawItems = &DrawItems;
  ctlColorAnswer = &CtlColorAnswer;
  ctlColorKinds = &CtlColorKinds;
  WNDCLASS wc;
  wc.lpfnWndProc = HostProc;
  // A class background may be a system colour index plus one, which keeps index 0 distinct from a
  // null brush.
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_WINDOW + 1));
  wc.lpszClassName = "ControlHost";
  ASSERT_TRUE(RegisterClass(wc));
  Host = CreateWindow("ControlHost", "", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, 0, nullptr, nullptr);
  ASSERT_NE(Host, nullptr);
  InvalidateRect(Host, nullptr, TRUE);
  Pump();
}

void ControlFixture::TearDown() {
  // Cleared before the base class tears down, so later messages to the host are not recorded.
  commands = nullptr;
  drawItems = nullptr;
  ctlColorAnswer = nullptr;
  ctlColorKinds = nullptr;
  current = nullptr;
  PlatformFixture::TearDown();
}

HWND ControlFixture::Make(const char* className, const char* text, DWORD style, int x, int y, int width, int height,
                          int id) {
  HWND control = CreateWindow(className, text, WS_CHILD | WS_VISIBLE | style, x, y, width, height, Host, id, nullptr,
                              nullptr);
  // Painted before returning, so pixels and an owner-drawn button's first DrawItem are ready.
  InvalidateRect(control, nullptr, TRUE);
  Pump();
  return control;
}

// Add stamps events with this same moment, so the end must be included.
void ControlFixture::Pump() { PumpMessagesUntil(PlatformClock().Now(), {.ThroughEnd = true}); }

void ControlFixture::RunFor(std::uint64_t milliseconds) {
  const std::uint64_t end = PlatformClock().Now() + milliseconds;
  // Steps by a millisecond: from 5000, RunFor(3) pumps at 5000, 5001 and 5002 here and at 5003
  // after the loop.
  while (PlatformClock().Now() < end) {
    Pump();
    PlatformClock().WaitUntil(std::min(end, PlatformClock().Now() + 1));
  }
  Pump();
}

void ControlFixture::Add(InputEvent event) {
  Fake->Add(PlatformClock().Now(), event);
  Pump();
}

void ControlFixture::Press(int virtualKey) {
  // Updated before the event is built, so Shift's own key-down already carries Shift; it stays
  // held until Release.
  if (virtualKey == VK_SHIFT) held_.Shift = true;
  if (virtualKey == VK_CONTROL) held_.Control = true;
  Add(testsupport::KeyDownEvent(virtualKey, held_));
}

void ControlFixture::Release(int virtualKey) {
  if (virtualKey == VK_SHIFT) held_.Shift = false;
  if (virtualKey == VK_CONTROL) held_.Control = false;
  Add(testsupport::KeyUpEvent(virtualKey, held_));
}

void ControlFixture::Key(int virtualKey) {
  Press(virtualKey);
  Release(virtualKey);
}

void ControlFixture::Type(const std::string& text) {
  for (const InputEvent& e : testsupport::TextEvents(text)) Add(e);
}

void ControlFixture::MouseDown(int x, int y) { Add(testsupport::MouseEvent(InputEvent::Kind::ButtonDown, x, y)); }

void ControlFixture::MouseMove(int x, int y) { Add(testsupport::MouseEvent(InputEvent::Kind::MouseMove, x, y)); }

void ControlFixture::MouseUp(int x, int y) { Add(testsupport::MouseEvent(InputEvent::Kind::ButtonUp, x, y)); }

void ControlFixture::Click(int x, int y) {
  MouseDown(x, y);
  MouseUp(x, y);
}

std::vector<std::uint32_t> ControlFixture::Pixels(const RECT& rect) const {
  std::vector<std::uint32_t> pixels;
  // Right and bottom are excluded: {10, 10, 13, 12} gives 3 * 2 = 6 pixels.
  for (int y = rect.top; y < rect.bottom; ++y) {
    for (int x = rect.left; x < rect.right; ++x) pixels.push_back(Pixel(x, y));
  }
  return pixels;
}

std::vector<Command> ControlFixture::CommandsOf(HWND control) const {
  std::vector<Command> result;
  for (const Command& c : Commands) {
    if (c.Control == control) result.push_back(c);
  }
  return result;
}

std::string ControlFixture::Text(HWND control) const {
  // Zeroed, so a control that writes nothing reads as empty; holds 255 characters and the
  // terminator.
  char buffer[256] = {};
  SendMessage(control, WM_GETTEXT, sizeof buffer, reinterpret_cast<LPARAM>(buffer));
  return buffer;
}

}  // namespace controltest
