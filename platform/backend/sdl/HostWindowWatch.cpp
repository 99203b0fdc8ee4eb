/*
 * Follows one X window over a private connection, keeping its size and whether it still exists.
 * Open checks the window and subscribes to its structure events, Update drains them into the
 * object, and Gone joins the destroyed flag with one set by the X error handler. Handler and
 * object meet only in two file-wide atomics, so one window can be watched at a time.
 */
#include "platform/backend/sdl/HostWindowWatch.h"

#include <X11/Xlib.h>

#include <atomic>
#include <cstdio>

namespace {

// The window watched, and whether an X error named it: errors arrive on
// whichever connection drew (SDL's), so the handler keeps them here.
std::atomic<unsigned long> watchedWindow{0};
std::atomic<bool> windowFailed{false};

int OnXError(Display*, XErrorEvent* error) {
  // resourceid is the id the failed request named, so errors about other windows or pixmaps don't
  // count against this one.
  const bool aboutTheWindow = error->resourceid == watchedWindow.load() &&
                              (error->error_code == BadWindow || error->error_code == BadDrawable ||
                               error->error_code == BadMatch);
  if (aboutTheWindow) windowFailed = true;
  // Any other error is of no consequence to a saver: it is left unsaid.
  return 0;
}

Display* AsDisplay(void* display) { return static_cast<Display*>(display); }

std::string NotAWindow(unsigned long window) {
  char number[32];
  std::snprintf(number, sizeof number, "0x%lx", window);
  return std::string("window ") + number + " is not a window of the X display";
}

}  // namespace

void HostWindowWatch::InstallErrorHandler() { XSetErrorHandler(OnXError); }

std::unique_ptr<HostWindowWatch> HostWindowWatch::Open(std::optional<std::uint32_t> id, std::string* error) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    *error = "cannot open the X display to draw in the screen saver's window (DISPLAY is " +
             std::string(XDisplayName(nullptr)[0] != 0 ? XDisplayName(nullptr) : "not set") + ")";
    return nullptr;
  }
  InstallErrorHandler();
  std::unique_ptr<HostWindowWatch> watch(new HostWindowWatch());
  // From here the watch owns the connection, so the early returns below close it through the
  // destructor.
  watch->display_ = display;
  const ::Window window = id ? static_cast<::Window>(*id) : DefaultRootWindow(display);
  watch->window_ = static_cast<std::uint32_t>(window);
  // Both are set before the first request about the window, so an error from the checks below is
  // matched to it and an earlier failure is not.
  watchedWindow = window;
  windowFailed = false;

  XWindowAttributes attributes{};
  if (XGetWindowAttributes(display, window, &attributes) == 0 || windowFailed) {
    *error = NotAWindow(window);
    return nullptr;
  }
  // Size changes and the window's end come to this connection from now on.
  XSelectInput(display, window, StructureNotifyMask);
  // XSelectInput only queues its request. XSync waits until the server has handled it, so an error
  // has reached the handler before the flag is read.
  XSync(display, False);
  if (windowFailed) {
    *error = NotAWindow(window);
    return nullptr;
  }
  watch->width_ = attributes.width;
  watch->height_ = attributes.height;
  watch->screenWidth_ = WidthOfScreen(attributes.screen);
  watch->screenHeight_ = HeightOfScreen(attributes.screen);
  return watch;
}

HostWindowWatch::~HostWindowWatch() {
  if (display_ != nullptr) XCloseDisplay(AsDisplay(display_));
  watchedWindow = 0;
}

int HostWindowWatch::Descriptor() const { return ConnectionNumber(AsDisplay(display_)); }

// XPending keeps the loop from blocking in XNextEvent. The size is compared once for the whole
// batch, so several resizes give a single true, and one that is undone within the batch gives
// false.
bool HostWindowWatch::Update() {
  Display* display = AsDisplay(display_);
  const int oldWidth = width_;
  const int oldHeight = height_;
  while (XPending(display) > 0) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == ConfigureNotify && event.xconfigure.window == window_) {
      width_ = event.xconfigure.width;
      height_ = event.xconfigure.height;
    } else if (event.type == DestroyNotify && event.xdestroywindow.window == window_) {
      destroyed_ = true;
    }
  }
  return !destroyed_ && (width_ != oldWidth || height_ != oldHeight);
}

bool HostWindowWatch::Gone() const { return destroyed_ || windowFailed; }

bool HostWindowWatch::StillThere() {
  Display* display = AsDisplay(display_);
  // Cleared so that only errors from here on count. destroyed_ is left alone: a window once
  // reported destroyed stays gone.
  windowFailed = false;
  XWindowAttributes attributes{};
  const bool there = XGetWindowAttributes(display, window_, &attributes) != 0;
  XSync(display, False);
  Update();
  return there && !Gone();
}

std::string HostWindowWatch::NotThereMessage() const { return NotAWindow(window_); }
