/*
 * Links platform windows to C++ objects and turns window messages into calls on them.
 * StandardWndProc looks the window up in a map shared by all objects, attaches the object on
 * WM_CREATE, and hands a TMessage to WndProc, which picks the response by message number;
 * WMCommand then makes a second lookup by control id. The base constructor installs its responses
 * first, so those a descendant's constructor adds win. The link ends at WM_NCDESTROY or in the
 * destructor, whichever comes first.
 */
#include "platform/owl/TWindow.h"

#include "platform/owl/TApplication.h"
#include "platform/user/MessageQueue.h"

#include <unordered_map>

namespace {

std::unordered_map<HWND, TWindow*>& Objects() {
  static std::unordered_map<HWND, TWindow*> objects;
  return objects;
}

}  // namespace

TWindow::TWindow(TWindow* parent, const char* title) : Parent(parent), Title(title ? title : "") {
  // Create reads Attr later, so a descendant's constructor can still change this style.
  if (parent) Attr.Style = WS_CHILD | WS_VISIBLE;
  OnMessage(WM_CREATE, &TWindow::WMCreate);
  OnMessage(WM_CLOSE, &TWindow::WMClose);
  OnMessage(WM_DESTROY, &TWindow::WMDestroy);
  OnMessage(WM_NCDESTROY, &TWindow::WMNCDestroy);
  OnMessage(WM_PAINT, &TWindow::WMPaint);
  OnMessage(WM_COMMAND, &TWindow::WMCommand);
}

TWindow::~TWindow() {
  for (TWindow* control : boundControls_) delete control;
  boundControls_.clear();
  if (HWindow) {
    // The descendant's part of the object is gone already: the window's
    // last messages get default processing only.
    HWND window = HWindow;
    // With the entry gone, StandardWndProc finds no object for the messages DestroyWindow sends,
    // so WMDestroy and its PostQuitMessage are not reached from here.
    Objects().erase(window);
    HWindow = nullptr;
    DestroyWindow(window);
  }
}

bool TWindow::Create() {
  WNDCLASS existing;
  const char* className = GetClassName();
  // A class is registered once per name: a descendant with its own GetWindowClass needs its own
  // GetClassName too, or the class registered first is used.
  if (!GetClassInfo(nullptr, className, &existing)) {
    WNDCLASS windowClass;
    GetWindowClass(windowClass);
    windowClass.lpszClassName = className;
    if (!RegisterClass(windowClass)) return false;
  }
  HWND parentWindow = Parent ? Parent->HWindow : nullptr;
  // Passing this as the creation parameter lets StandardWndProc attach the object during
  // WM_CREATE, so HWindow is already set when SetupWindow runs.
  HWND made = CreateWindow(className, Title.c_str(), Attr.Style, Attr.X, Attr.Y, Attr.W, Attr.H,
                           parentWindow, Attr.Id, nullptr, this);
  return made != nullptr;
}

const char* TWindow::GetClassName() { return "OWLWindow"; }

void TWindow::GetWindowClass(WNDCLASS& windowClass) {
  windowClass = WNDCLASS{};
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = &TWindow::StandardWndProc;
}

void TWindow::SetupWindow() {}

bool TWindow::CanClose() { return true; }

void TWindow::Paint(HDC, PAINTSTRUCT&) {}

void TWindow::DefWndProc(TMessage& msg) {
  msg.Result = DefWindowProc(msg.Receiver, msg.Message, msg.WParam, msg.LParam);
}

void TWindow::CloseWindow() {
  const bool isMain = Application != nullptr && Application->MainWindow == this;
  const bool mayClose = isMain ? Application->CanClose() : CanClose();
  if (mayClose) Destroy();
}

void TWindow::Destroy() {
  if (HWindow) DestroyWindow(HWindow);
}

void TWindow::WndProc(TMessage& msg) {
  auto it = messageResponses_.find(msg.Message);
  if (it != messageResponses_.end()) {
    it->second(msg);
  } else {
    DefWndProc(msg);
  }
}

TWindow* TWindow::FromHandle(HWND window) {
  auto it = Objects().find(window);
  return it == Objects().end() ? nullptr : it->second;
}

void TWindow::OnMessage(UINT message, Response response) {
  messageResponses_[message] = std::move(response);
}

void TWindow::OnCommand(int id, Response response) { commandResponses_[id] = std::move(response); }

void TWindow::RemoveResponse(UINT message) { messageResponses_.erase(message); }

void TWindow::AdoptControl(TWindow* control) {
  if (control) boundControls_.push_back(control);
}

void TWindow::Attach(HWND window) {
  HWindow = window;
  if (window) Objects()[window] = this;
}

void TWindow::Detach() {
  // The handle is the map's key, so the entry has to go before HWindow is cleared.
  if (HWindow) Objects().erase(HWindow);
  HWindow = nullptr;
}

void TWindow::WMCreate(TMessage& msg) {
  SetupWindow();
  DefWndProc(msg);
}

void TWindow::WMClose(TMessage&) { CloseWindow(); }

void TWindow::WMDestroy(TMessage& msg) {
  if (Application != nullptr && Application->MainWindow == this) PostQuitMessage(0);
  DefWndProc(msg);
}

void TWindow::WMNCDestroy(TMessage& msg) {
  // Default processing runs while the object is still attached; after the erase, FromHandle
  // answers null for this window.
  DefWndProc(msg);
  Objects().erase(msg.Receiver);
  if (HWindow == msg.Receiver) HWindow = nullptr;
}

void TWindow::WMPaint(TMessage&) {
  PAINTSTRUCT paint;
  // BeginPaint and EndPaint mark the area as painted even when Paint draws nothing; without them
  // WM_PAINT would keep coming.
  HDC dc = BeginPaint(HWindow, &paint);
  Paint(dc, paint);
  EndPaint(HWindow, &paint);
}

void TWindow::WMCommand(TMessage& msg) {
  // Only the low 16 bits of wParam are compared, so ids must lie in 0 to 65535: a response stored
  // under -1 would not match, as LOWORD gives 65535.
  auto it = commandResponses_.find(static_cast<int>(LOWORD(msg.WParam)));
  if (it != commandResponses_.end()) {
    it->second(msg);
  } else {
    DefWndProc(msg);
  }
}

LRESULT TWindow::StandardWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  TWindow* object = FromHandle(window);
  if (object == nullptr && message == WM_CREATE && lParam != 0) {
    // The object arrives with its window's first message.
    object = static_cast<TWindow*>(reinterpret_cast<CREATESTRUCT*>(lParam)->lpCreateParams);
    if (object) object->Attach(window);
  }
  if (object == nullptr) return DefWindowProc(window, message, wParam, lParam);
  // Result starts at 0, which is the answer when a response such as WMClose or WMPaint leaves it
  // alone.
  TMessage msg{window, message, wParam, lParam, 0};
  object->WndProc(msg);
  return msg.Result;
}
