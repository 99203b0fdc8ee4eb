// A protected saver's own X window kept in front of the other X clients.
// The X server lets a keyboard or pointer grab go once the grabbing
// window is unmapped, and any client may unmap any window: without this a
// client could uncover the saver and take the keyboard while the show
// went on unseen. Only the Xlib side of it lives here; when to call it is
// the SDL backend's.
#pragma once

struct _XDisplay;  // Xlib's Display, kept out of this header

// Asks the window manager to show window full screen; set before the
// window is mapped, it is how the manager first sees it.
void AskX11FullScreen(_XDisplay* display, unsigned long window);

// Maps window again (full screen) when it is not viewable, raises it,
// gives it the input focus and grabs the keyboard and the pointer in it.
// True when both grabs are held; false while they cannot be had yet (a
// window manager has not mapped the window yet, or another client holds
// a grab): then try again a little later.
bool HoldX11Window(_XDisplay* display, unsigned long window);

// Lets the keyboard and the pointer go.
void ReleaseX11Window(_XDisplay* display);
