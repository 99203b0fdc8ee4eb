#include "platform/backend/sdl/X11WindowHold.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

void AskX11FullScreen(Display* display, unsigned long window) {
  const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
  Atom fullScreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
  XChangeProperty(display, window, state, XA_ATOM, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&fullScreen),
                  1);
  XFlush(display);
}

bool HoldX11Window(Display* display, unsigned long window) {
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(display, window, &attributes) == 0) return false;
  if (attributes.map_state != IsViewable) {
    // A window that was unmapped is new to a window manager again.
    AskX11FullScreen(display, window);
    XMapRaised(display, window);
  } else {
    XRaiseWindow(display, window);
  }
  // Grabs fail with GrabNotViewable until the window is mapped.
  const int keyboard = XGrabKeyboard(display, window, True, GrabModeAsync, GrabModeAsync, CurrentTime);
  const unsigned int pointerEvents = ButtonPressMask | ButtonReleaseMask | PointerMotionMask | FocusChangeMask;
  const int pointer = XGrabPointer(display, window, True, pointerEvents, GrabModeAsync, GrabModeAsync, window, None,
                                   CurrentTime);
  if (keyboard != GrabSuccess || pointer != GrabSuccess) return false;
  // The keys come to the window anyway while it holds the keyboard; the
  // focus lets SDL know that they are the window's.
  XSetInputFocus(display, window, RevertToParent, CurrentTime);
  XFlush(display);
  return true;
}

void ReleaseX11Window(Display* display) {
  XUngrabKeyboard(display, CurrentTime);
  XUngrabPointer(display, CurrentTime);
  XFlush(display);
}
