// A host's window watched on an X connection of our own. SDL draws into
// a foreign window but hears nothing of it: neither its new size when
// the host resizes it nor its end when the host destroys it. This
// connection asks the X server for both (StructureNotify), and an X error
// handler of our own turns the errors that drawing into a destroyed
// window brings (BadWindow, BadDrawable) into "the window is gone"
// instead of Xlib's default, which ends the process, or SDL's, which has
// been seen to hang.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class HostWindowWatch {
 public:
  // Opens the connection ($DISPLAY) and checks that id (unset: the root
  // window) is a window there. Null with *error set (one line) when not.
  static std::unique_ptr<HostWindowWatch> Open(std::optional<std::uint32_t> id, std::string* error);
  ~HostWindowWatch();
  HostWindowWatch(const HostWindowWatch&) = delete;
  HostWindowWatch& operator=(const HostWindowWatch&) = delete;

  std::uint32_t Window() const { return window_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  // The size of the X screen the window is on.
  int ScreenWidth() const { return screenWidth_; }
  int ScreenHeight() const { return screenHeight_; }
  // The connection's file descriptor, readable when the server says something.
  int Descriptor() const;

  // Reads what the server has sent. True when the window's size changed.
  bool Update();
  // The window has been destroyed, or drawing into it failed as it does
  // once it is.
  bool Gone() const;
  // Asks the server now whether the window is there (a drawing error
  // noted before is forgotten).
  bool StillThere();
  // The one line that says the window is not there.
  std::string NotThereMessage() const;

  // Makes our error handler the process's again: SDL installs its own
  // when its video starts. Every X connection of the process shares it.
  static void InstallErrorHandler();

 private:
  HostWindowWatch() = default;
  void* display_ = nullptr;  // Display*, kept out of this header
  std::uint32_t window_ = 0;
  int width_ = 0;
  int height_ = 0;
  int screenWidth_ = 0;
  int screenHeight_ = 0;
  bool destroyed_ = false;
};
