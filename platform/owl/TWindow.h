// The framework's window object. A TWindow owns one platform window
// (HWindow) made by Create. Messages reach the object through its
// message-response table, keyed by message number or, for WM_COMMAND, by
// control id; a message without a response gets DefWndProc, the default
// processing. Descendants add responses in their constructors; a response
// for a number that already has one replaces it, and can call the
// inherited response (WMCreate, WMClose, ...) itself.
#pragma once

#include "platform/owl/Message.h"
#include "platform/user/Paint.h"
#include "platform/user/Window.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

class TWindow {
 public:
  struct Attributes {
    DWORD Style = WS_OVERLAPPED;
    int X = CW_USEDEFAULT;
    int Y = CW_USEDEFAULT;
    int W = CW_USEDEFAULT;
    int H = CW_USEDEFAULT;
    int Id = 0;
  };

  TWindow(TWindow* parent, const char* title);
  virtual ~TWindow();
  TWindow(const TWindow&) = delete;
  TWindow& operator=(const TWindow&) = delete;

  // Registers the class when needed and makes the platform window; the
  // object's SetupWindow runs while the window is created. False when the
  // window could not be made. Dialogs make theirs from a template instead.
  virtual bool Create();

  virtual const char* GetClassName();
  virtual void GetWindowClass(WNDCLASS& windowClass);
  virtual void SetupWindow();
  virtual bool CanClose();
  virtual void Paint(HDC dc, PAINTSTRUCT& paint);
  virtual void DefWndProc(TMessage& msg);

  // Asks CanClose (the application's, for the main window) and destroys
  // the window when it may close.
  virtual void CloseWindow();
  // Destroys the platform window now, without asking.
  void Destroy();

  // Runs msg through the response table.
  void WndProc(TMessage& msg);

  // The object of a platform window, or null.
  static TWindow* FromHandle(HWND window);

  // Takes ownership of a control object bound to one of this window's
  // controls (TControl's constructor calls it). Bound controls are deleted
  // with the window object and bound to their controls by dialogs.
  void AdoptControl(TWindow* control);

  HWND HWindow = nullptr;
  TWindow* Parent = nullptr;
  std::string Title;
  Attributes Attr;

 protected:
  using Response = std::function<void(TMessage&)>;
  void OnMessage(UINT message, Response response);
  void OnCommand(int id, Response response);
  // Drops the response for message, so it gets DefWndProc.
  void RemoveResponse(UINT message);
  template <class T>
  void OnMessage(UINT message, void (T::*member)(TMessage&)) {
    T* self = static_cast<T*>(this);
    OnMessage(message, [self, member](TMessage& m) { (self->*member)(m); });
  }
  template <class T>
  void OnCommand(int id, void (T::*member)(TMessage&)) {
    T* self = static_cast<T*>(this);
    OnCommand(id, [self, member](TMessage& m) { (self->*member)(m); });
  }

  // Makes window the object's platform window and lets messages for it
  // reach the object; Detach undoes it.
  void Attach(HWND window);
  void Detach();
  const std::vector<TWindow*>& BoundControls() const { return boundControls_; }

  // The framework's own responses.
  void WMCreate(TMessage& msg);
  void WMClose(TMessage& msg);
  void WMDestroy(TMessage& msg);
  void WMNCDestroy(TMessage& msg);
  void WMPaint(TMessage& msg);
  void WMCommand(TMessage& msg);

  // The window procedure of the framework's classes: finds the object of
  // the window (attaching it on WM_CREATE from lpCreateParams) and runs
  // the message through its table.
  static LRESULT StandardWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

 private:
  std::map<UINT, Response> messageResponses_;
  std::map<int, Response> commandResponses_;
  std::vector<TWindow*> boundControls_;
};
