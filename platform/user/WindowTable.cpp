// Classes, windows, the window tree and placement.
#include "internal/WindowTable.h"

#include "platform/user/Input.h"
#include "platform/user/MessageQueue.h"
#include "internal/InputQueue.h"
#include "internal/NonClient.h"
#include "platform/user/Paint.h"
#include "internal/PaintQueue.h"
#include "internal/TimerTable.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <strings.h>

namespace user_internal {
namespace {

// Orders class names without regard to case, so "Button" and "BUTTON" are one key: either finds
// the class, and registering the second is refused.
struct Caseless {
  bool operator()(const std::string& a, const std::string& b) const {
    return strcasecmp(a.c_str(), b.c_str()) < 0;
  }
};

// The state behind the window functions here. A window is owned by its slot; the other lists hold
// handles, which have to be resolved through FindWindowRecord before use.
struct Tables {
  std::map<std::string, std::unique_ptr<WindowClassRecord>, Caseless> Classes;
  std::vector<std::unique_ptr<WindowRecord>> Slots;  // index = slot
  // Runs parallel to Slots and keeps its count when a slot is emptied, so that the next window
  // there gets a different handle.
  std::vector<std::uint32_t> Generations;
  // In z-order with the topmost window last, as in a record's Children. Topmost windows form a
  // band at the end.
  std::vector<HWND> TopLevel;
  HWND Focus = nullptr;
  HWND Active = nullptr;
};

// Built on the first call, so it can be used during static initialization. ResetWindows assigns to
// the same object, so a reference stays valid.
Tables& T() {
  static Tables tables;
  return tables;
}

constexpr std::uintptr_t SLOT_BITS = 16;

// The low 16 bits hold slot + 1, so that no handle is null, and the generation lies above them.
// Slot 0 in generation 1 gives 65536 + 1 = 65537; the next window in that slot gets 131073.
HWND MakeHandle(std::size_t slot, std::uint32_t generation) {
  return HandleFromNumber<HWND>((static_cast<std::uintptr_t>(generation) << SLOT_BITS) | (slot + 1));
}

// The list that holds the window's place in the z-order. A child created without a parent has a
// null Parent and is kept among the top-level windows.
std::vector<HWND>& SiblingList(const WindowRecord& record) {
  if (record.Parent) {
    if (WindowRecord* parent = FindWindowRecord(record.Parent)) return parent->Children;
  }
  return T().TopLevel;
}

}  // namespace

// Resolves a handle, or returns null for a null, unknown or outdated one. The pointer lasts until
// the window is destroyed, which a message handler may do, so look the record up again after
// SendMessage.
WindowRecord* FindWindowRecord(HWND window) {
  const std::uintptr_t number = HandleNumber(window);
  const std::uintptr_t slotPlusOne = number & ((1u << SLOT_BITS) - 1);
  if (slotPlusOne == 0 || slotPlusOne > T().Slots.size()) return nullptr;
  WindowRecord* record = T().Slots[slotPlusOne - 1].get();
  // The slot may be empty or reused. Handle 65537 no longer matches once slot 0 holds 131073.
  if (record == nullptr || record->Handle != window) return nullptr;
  return record;
}

const WindowClassRecord* FindClass(const std::string& name) {
  auto it = T().Classes.find(name);
  return it == T().Classes.end() ? nullptr : it->second.get();
}

const std::vector<HWND>& TopLevelWindows() { return T().TopLevel; }

// Moves the window to the end of its siblings, or just below the topmost band. With T topmost,
// raising A in [A, B, T] gives [B, A, T].
void RaiseWindow(HWND window) {
  WindowRecord* record = FindWindowRecord(window);
  if (record == nullptr) return;
  std::vector<HWND>& siblings = SiblingList(*record);
  auto it = std::find(siblings.begin(), siblings.end(), window);
  // A window taken out by DetachFromTopLevel stays out of the z-order.
  if (it == siblings.end()) return;
  siblings.erase(it);
  if (record->Parent != nullptr || record->Topmost) {
    siblings.push_back(window);
    return;
  }
  // The top of the band of windows that are not topmost.
  auto place = siblings.begin();
  while (place != siblings.end()) {
    const WindowRecord* other = FindWindowRecord(*place);
    if (other && other->Topmost) break;
    ++place;
  }
  siblings.insert(place, window);
}

// The front of the list is the bottom of the z-order.
void LowerWindow(HWND window) {
  WindowRecord* record = FindWindowRecord(window);
  if (record == nullptr) return;
  std::vector<HWND>& siblings = SiblingList(*record);
  siblings.erase(std::remove(siblings.begin(), siblings.end(), window), siblings.end());
  siblings.insert(siblings.begin(), window);
}

// The record stays, so the handle remains valid, but the z-order, NextToActivate and
// CountTopLevelWindows no longer see the window.
void DetachFromTopLevel(HWND window) {
  auto& top = T().TopLevel;
  top.erase(std::remove(top.begin(), top.end(), window), top.end());
}

// Sets the mark alone. The caller has to call RaiseWindow afterwards to move the window into its
// new band.
void SetTopmost(HWND window, bool topmost) {
  if (WindowRecord* record = FindWindowRecord(window)) record->Topmost = topmost;
}

// Drops classes and windows without sending WM_DESTROY. The generations start over too, so handles
// from before must not be kept.
void ResetWindows() {
  T() = Tables{};
}

}  // namespace user_internal

using namespace user_internal;

BOOL RegisterClass(const WNDCLASS& windowClass) {
  if (windowClass.lpszClassName == nullptr || windowClass.lpfnWndProc == nullptr) return FALSE;
  std::string name = windowClass.lpszClassName;
  if (FindClass(name)) return FALSE;
  auto record = std::make_unique<WindowClassRecord>();
  record->Class = windowClass;
  record->Name = name;
  // The caller's string may not outlive the call, so the class points at the record's own name.
  // The record lives on the heap and does not move when the map takes it over.
  record->Class.lpszClassName = record->Name.c_str();
  T().Classes.emplace(name, std::move(record));
  return TRUE;
}

BOOL UnregisterClass(const char* className, HINSTANCE) {
  if (className == nullptr) return FALSE;
  auto it = T().Classes.find(className);
  if (it == T().Classes.end()) return FALSE;
  // Windows hold a plain pointer to their class record, so erasing a class in use would leave them
  // dangling.
  for (const auto& slot : T().Slots) {
    if (slot && slot->Class == it->second.get()) return FALSE;  // still in use
  }
  T().Classes.erase(it);
  return TRUE;
}

BOOL GetClassInfo(HINSTANCE, const char* className, WNDCLASS* windowClass) {
  if (className == nullptr) return FALSE;
  const WindowClassRecord* record = FindClass(className);
  if (record == nullptr) return FALSE;
  // The copied lpszClassName points into the class record and is valid until the class is
  // unregistered.
  if (windowClass) *windowClass = record->Class;
  return TRUE;
}

// Enters the window in the table and the z-order before sending WM_CREATE, because the handler may
// already use the handle, for instance to create children. Returns null for an unknown class, an
// invalid parent, a full table or a refused creation.
HWND CreateWindow(const char* className, const char* title, DWORD style, int x, int y, int width,
                  int height, HWND parent, int id, HINSTANCE instance, void* param) {
  const WindowClassRecord* windowClass = className ? FindClass(className) : nullptr;
  if (windowClass == nullptr) return nullptr;
  if (parent != nullptr && FindWindowRecord(parent) == nullptr) return nullptr;

  Tables& t = T();
  // Takes the first empty slot, so slots of destroyed windows are used again before the table
  // grows.
  std::size_t slot = 0;
  while (slot < t.Slots.size() && t.Slots[slot]) ++slot;
  // slot + 1 has to fit in 16 bits: the last usable slot is 65534, stored as 65535.
  if (slot >= (1u << SLOT_BITS) - 1) return nullptr;
  if (slot == t.Slots.size()) {
    t.Slots.emplace_back();
    t.Generations.push_back(0);
  }
  // Counted up before use, so the first window of a slot has generation 1.
  const std::uint32_t generation = ++t.Generations[slot];

  if (x == CW_USEDEFAULT) x = 0;
  if (y == CW_USEDEFAULT) y = 0;
  if (width == CW_USEDEFAULT) width = 0;
  if (height == CW_USEDEFAULT) height = 0;

  auto record = std::make_unique<WindowRecord>();
  record->Handle = MakeHandle(slot, generation);
  record->Class = windowClass;
  record->Proc = windowClass->Class.lpfnWndProc;
  record->Title = title ? title : "";
  record->Style = style;
  record->Rect = RECT{x, y, x + width, y + height};
  // For a child the parent places and clips it; for other windows the same argument is just the
  // owner, which matters for GetParent and for passing on the activation.
  if (style & WS_CHILD) {
    record->Parent = parent;
  } else {
    record->Owner = parent;
  }
  record->Id = id;
  // Kept apart, since record is empty after the move on the next line.
  HWND handle = record->Handle;
  t.Slots[slot] = std::move(record);
  SiblingList(*t.Slots[slot]).push_back(handle);
  if (!(style & WS_CHILD)) RaiseWindow(handle);  // below any topmost window

  CREATESTRUCT create;
  create.lpCreateParams = param;
  create.hInstance = instance;
  create.hwndParent = parent;
  create.cx = width;
  create.cy = height;
  create.x = x;
  create.y = y;
  create.style = style;
  create.lpszName = title;
  create.lpszClass = className;
  // A handler that answers -1 refuses the window, which is then destroyed like any other.
  if (SendMessage(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
    DestroyWindow(handle);
    return nullptr;
  }
  // The handler may have destroyed the window itself and still answered something other than -1.
  return IsWindow(handle) ? handle : nullptr;
}

// Hides the window, sends WM_DESTROY, destroys the children, sends WM_NCDESTROY and frees the
// record last, so the handle is still valid in both messages. Destroying makes a nested call from
// a handler return FALSE.
BOOL DestroyWindow(HWND window) {
  WindowRecord* record = FindWindowRecord(window);
  if (record == nullptr || record->Destroying) return FALSE;
  record->Destroying = true;
  if (record->Style & WS_VISIBLE) ShowWindow(window, SW_HIDE);

  SendMessage(window, WM_DESTROY, 0, 0);
  // Children get theirs after the parent, topmost first.
  record = FindWindowRecord(window);
  if (record) {
    // A copy, because a child erases itself from the parent's Children while it is destroyed.
    std::vector<HWND> children = record->Children;
    for (auto it = children.rbegin(); it != children.rend(); ++it) DestroyWindow(*it);
  }
  SendMessage(window, WM_NCDESTROY, 0, 0);

  // A handler may have changed the table, so the record is looked up again before it is unlinked.
  record = FindWindowRecord(window);
  if (record == nullptr) return TRUE;
  KillWindowTimers(window);
  ForgetPaint(window);
  auto& siblings = SiblingList(*record);
  siblings.erase(std::remove(siblings.begin(), siblings.end(), window), siblings.end());
  Tables& t = T();
  if (t.Focus == window) t.Focus = nullptr;
  const bool wasActive = t.Active == window;
  if (wasActive) t.Active = nullptr;
  // Read now, because the record is gone after the slot is reset.
  const HWND owner = record->Owner;
  const std::uintptr_t slot = (HandleNumber(window) & ((1u << SLOT_BITS) - 1)) - 1;
  t.Slots[slot].reset();
  // The activation passes on, as when a dialog closes over its owner.
  if (wasActive && GetActiveWindow() == nullptr) {
    // Runs after the slot is freed, so the destroyed window cannot be chosen, and is skipped if a
    // window was made active meanwhile.
    if (HWND next = NextToActivate(owner)) SetActiveWindow(next);
  }
  return TRUE;
}

BOOL IsWindow(HWND window) { return FindWindowRecord(window) != nullptr; }

namespace {

bool CanBeActive(HWND window) { return IsWindowVisible(window) && IsWindowEnabled(window); }

}  // namespace

// The window that becomes active when the active one goes: its owner, else
// the top-level window highest in the z-order that is shown and enabled.
HWND user_internal::NextToActivate(HWND owner, HWND leaving) {
  if (owner != nullptr && owner != leaving && CanBeActive(owner)) return owner;
  const std::vector<HWND>& top = T().TopLevel;
  for (auto it = top.rbegin(); it != top.rend(); ++it) {
    // A window being minimized still has WS_VISIBLE here, so it has to be passed over by name.
    if (*it != leaving && CanBeActive(*it)) return *it;
  }
  return nullptr;
}

// True at any depth below parent. A window is not its own child, and an owner does not count as a
// parent.
BOOL IsChild(HWND parent, HWND window) {
  for (WindowRecord* record = FindWindowRecord(window); record && record->Parent; record = FindWindowRecord(record->Parent)) {
    if (record->Parent == parent) return TRUE;
  }
  return FALSE;
}

// Answers the owner for a window without a parent, so a caller that walks upwards inside one
// top-level window has to check WS_CHILD.
HWND GetParent(HWND window) {
  WindowRecord* record = FindWindowRecord(window);
  if (record == nullptr) return nullptr;
  return record->Parent ? record->Parent : record->Owner;
}

int GetDlgCtrlID(HWND window) {
  WindowRecord* record = FindWindowRecord(window);
  return record ? record->Id : 0;
}

// Looks at direct children, not at theirs. If an id occurs twice, the one lower in the z-order is
// found.
HWND GetDlgItem(HWND parent, int id) {
  WindowRecord* record = FindWindowRecord(parent);
  if (record == nullptr) return nullptr;
  for (HWND child : record->Children) {
    if (WindowRecord* c = FindWindowRecord(child); c && c->Id == id) return child;
  }
  return nullptr;
}

DWORD GetWindowStyle(HWND window) {
  WindowRecord* record = FindWindowRecord(window);
  return record ? record->Style : 0;
}

WNDPROC GetWindowProc(HWND window) {
  WindowRecord* record = FindWindowRecord(window);
  return record ? record->Proc : nullptr;
}

std::string GetWindowTitle(HWND window) {
  WindowRecord* record = FindWindowRecord(window);
  return record ? record->Title : std::string();
}

// Stores the title without a message, whereas SetWindowText goes through WM_SETTEXT and lets the
// window procedure react.
void SetWindowTitle(HWND window, const std::string& title) {
  if (WindowRecord* record = FindWindowRecord(window)) record->Title = title;
}

BOOL SetWindowText(HWND window, const char* text) {
  if (!IsWindow(window)) return FALSE;
  return SendMessage(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) ? TRUE : FALSE;
}

int GetWindowText(HWND window, char* buffer, int size) {
  if (buffer == nullptr || size <= 0) return 0;
  // Leaves an empty string in the buffer if the window is invalid or its procedure writes nothing.
  buffer[0] = 0;
  if (!IsWindow(window)) return 0;
  return static_cast<int>(SendMessage(window, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND window) {
  return IsWindow(window) ? static_cast<int>(SendMessage(window, WM_GETTEXTLENGTH, 0, 0)) : 0;
}

std::string GetWindowString(HWND window) {
  const int length = GetWindowTextLength(window);
  // One more than the length for the terminator that WM_GETTEXT writes; the resize below removes
  // it again.
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  const int got = GetWindowText(window, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(std::max(0, got)));
  return text;
}

std::string GetWindowClassName(HWND window) {
  WindowRecord* record = FindWindowRecord(window);
  return record ? record->Class->Name : std::string();
}

BOOL GetWindowClass(HWND window, WNDCLASS* windowClass) {
  WindowRecord* record = FindWindowRecord(window);
  if (record == nullptr) return FALSE;
  if (windowClass) *windowClass = record->Class->Class;
  return TRUE;
}

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL) {
  WindowRecord* record = FindWindowRecord(window);
  if (record == nullptr) return FALSE;
  const RECT old = record->Rect;
  {
    // Notes what is visible before the change and, at the end of the block, invalidates what was
    // uncovered. The block has to close before the messages, so that handlers run with the
    // exposure already recorded.
    ExposureTracker exposure;
    record->Rect = RECT{x, y, x + width, y + height};
  }
  // The WORD casts keep a negative coordinate out of the other half: x = -5 becomes 65531 in the
  // low 16 bits.
  if (old.left != x || old.top != y) SendMessage(window, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)));
  if (old.right - old.left != width || old.bottom - old.top != height) {
    SendMessage(window, WM_SIZE, 0, MAKELPARAM(static_cast<WORD>(width), static_cast<WORD>(height)));
  }
  return TRUE;
}

namespace user_internal {

// The outer rectangle less the insets of the frame and caption. It and GetWindowRect call each
// other up the parent chain.
RECT ClientScreenRect(HWND window) {
  RECT r;
  if (!GetWindowRect(window, &r)) return RECT{};
  const NonClientInsets insets = InsetsOfStyle(GetWindowStyle(window));
  r.left += insets.Left;
  r.top += insets.Top;
  // Keeps the width from going negative: from 100 to 104 with insets of 3 the edges would be 103
  // and 101, and right becomes 103.
  r.right = std::max(r.left, r.right - insets.Right);
  r.bottom = std::max(r.top, r.bottom - insets.Bottom);
  return r;
}

}  // namespace user_internal

BOOL GetWindowRect(HWND window, RECT* rect) {
  WindowRecord* record = FindWindowRecord(window);
  if (record == nullptr || rect == nullptr) return FALSE;
  // Rect is relative to the parent's client area. A child at 10 whose parent's client area starts
  // at 103 lies at 113 on the screen.
  RECT r = record->Rect;
  // A child lies in its parent's client area.
  if (record->Parent != nullptr && FindWindowRecord(record->Parent) != nullptr) {
    const RECT client = ClientScreenRect(record->Parent);
    r.left += client.left;
    r.right += client.left;
    r.top += client.top;
    r.bottom += client.top;
  }
  *rect = r;
  return TRUE;
}

BOOL GetClientRect(HWND window, RECT* rect) {
  WindowRecord* record = FindWindowRecord(window);
  if (record == nullptr || rect == nullptr) return FALSE;
  const RECT client = ClientScreenRect(window);
  *rect = RECT{0, 0, client.right - client.left, client.bottom - client.top};
  return TRUE;
}

// Returns whether the window's own WS_VISIBLE was set before the call, not whether the call
// succeeded.
BOOL ShowWindow(HWND window, int command) {
  WindowRecord* record = FindWindowRecord(window);
  if (record == nullptr) return FALSE;
  const bool wasVisible = (record->Style & WS_VISIBLE) != 0;
  const bool show = command != SW_HIDE;
  if (show != wasVisible) {
    {
      ExposureTracker exposure;
      if (show) {
        record->Style |= WS_VISIBLE;
      } else {
        record->Style &= ~WS_VISIBLE;
      }
    }
    SendMessage(window, WM_SHOWWINDOW, show ? 1 : 0, 0);
    // The WM_SHOWWINDOW handler may have destroyed the window.
    record = FindWindowRecord(window);
    if (show && record && !(record->Style & WS_CHILD)) {
      // A window that appears under the pointer hears of it at once.
      InputEvent move;
      move.Type = InputEvent::Kind::MouseMove;
      POINT cursor;
      GetCursorPos(&cursor);
      move.X = cursor.x;
      move.Y = cursor.y;
      QueueInput(move);
    }
  }
  // Activation is a top-level window's: the showing commands make it the
  // active window, the NA and NOACTIVATE ones leave the activation where
  // it is, and hiding or minimizing the active window hands it on.
  record = FindWindowRecord(window);
  if (record == nullptr || record->Parent != nullptr) return wasVisible ? TRUE : FALSE;
  switch (command) {
    case SW_SHOWNOACTIVATE:
    case SW_SHOWMINNOACTIVE:
    case SW_SHOWNA:
      break;
    case SW_HIDE:
    case SW_MINIMIZE:
      // The window is passed as leaving so that it is not picked again. A null result leaves no
      // window active.
      if (GetActiveWindow() == window) SetActiveWindow(NextToActivate(record->Owner, window));
      break;
    default:
      SetActiveWindow(window);
  }
  return wasVisible ? TRUE : FALSE;
}

// The window and its ancestors must all have WS_VISIBLE; a child of a hidden window counts as
// hidden. Owners are not looked at.
BOOL IsWindowVisible(HWND window) {
  for (WindowRecord* record = FindWindowRecord(window); record; record = FindWindowRecord(record->Parent)) {
    if (!(record->Style & WS_VISIBLE)) return FALSE;
    if (record->Parent == nullptr) return TRUE;
  }
  return FALSE;
}

BOOL EnableWindow(HWND window, BOOL enable) {
  WindowRecord* record = FindWindowRecord(window);
  if (record == nullptr) return FALSE;
  const bool wasDisabled = (record->Style & WS_DISABLED) != 0;
  if (enable) {
    record->Style &= ~WS_DISABLED;
  } else {
    record->Style |= WS_DISABLED;
  }
  // True when the state really changes: a disabled window being enabled, or an enabled one being
  // disabled.
  if (wasDisabled == static_cast<bool>(enable)) SendMessage(window, WM_ENABLE, enable ? 1 : 0, 0);
  return wasDisabled ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND window) {
  WindowRecord* record = FindWindowRecord(window);
  return record && !(record->Style & WS_DISABLED) ? TRUE : FALSE;
}

HWND SetFocus(HWND window) {
  Tables& t = T();
  HWND old = t.Focus;
  if (window != nullptr && FindWindowRecord(window) == nullptr) return nullptr;
  if (old == window) return old;
  // Set before the messages, so GetFocus already answers the new window inside both handlers.
  t.Focus = window;
  if (old && IsWindow(old)) SendMessage(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
  // Checked again, because the WM_KILLFOCUS handler may have destroyed the window.
  if (window && IsWindow(window)) SendMessage(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  return old;
}

HWND GetFocus() { return T().Focus; }

// Switches the activation, redraws both captions, tells the old window, raises the new one and
// tells it last. Returns the window active before, or null for an invalid handle.
HWND SetActiveWindow(HWND window) {
  Tables& t = T();
  HWND old = t.Active;
  if (window != nullptr && FindWindowRecord(window) == nullptr) return nullptr;
  if (old == window) return old;
  const bool firstActivation = old == nullptr;
  t.Active = window;
  // Captions and frames show which window is active.
  if (old && IsWindow(old)) InvalidateNonClient(old);
  if (window) InvalidateNonClient(window);
  if (old && IsWindow(old)) SendMessage(old, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(window));
  if (window) {
    if (!(GetWindowStyle(window) & WS_CHILD)) {
      ExposureTracker exposure;
      RaiseWindow(window);
    }
    if (firstActivation) SendMessage(window, WM_ACTIVATEAPP, 1, 0);
    SendMessage(window, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(old));
    // The WM_ACTIVATE handler may set the focus itself, for instance to a control; the window
    // takes it if nobody valid has it.
    if (t.Focus == nullptr || FindWindowRecord(t.Focus) == nullptr) SetFocus(window);
  } else if (t.Focus != nullptr && (t.Focus == old || IsChild(old, t.Focus))) {
    // With no window active, no window has the keyboard.
    SetFocus(nullptr);
  }
  return old;
}

HWND GetActiveWindow() { return T().Active; }

int CountTopLevelWindows() { return static_cast<int>(T().TopLevel.size()); }

LRESULT CallWindowProc(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return proc ? proc(window, message, wParam, lParam) : 0;
}
