// The pictures of the framebuffer's owed areas kept on the X server, one
// pixmap each: a picture is sent once, and each present has the server
// copy it into the window where it is owed, so a picture that moves at
// every step costs the program no copy of its pixels and the server one
// copy within itself.
#pragma once

#include "platform/backend/Framebuffer.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

struct _XDisplay;

class X11HeldPictures {
 public:
  // Null unless window's visual takes the framebuffer's pixels as they
  // are (depth 24 in 32 bits a pixel, 0x00RRGGBB).
  static std::unique_ptr<X11HeldPictures> Open(_XDisplay* display, unsigned long window);
  ~X11HeldPictures();
  X11HeldPictures(const X11HeldPictures&) = delete;
  X11HeldPictures& operator=(const X11HeldPictures&) = delete;

  // Copies the owed areas into the window: every one, or only those not
  // yet shown; the requests are sent now when flush, else with the
  // caller's next. Pictures no owed area names any more are let go.
  // False when a picture could not be sent (the caller settles the areas
  // and shows them from the framebuffer).
  bool Show(const std::vector<Framebuffer::OwedArea>& owed, bool all, bool flush);
  // How many pictures the server holds now.
  std::size_t Held() const { return pixmaps_.size(); }

 private:
  X11HeldPictures() = default;
  // The pixmap of picture, sent now when the server has none; 0 when it
  // cannot be made.
  unsigned long PixmapOf(const SharedPicture& picture);

  _XDisplay* display_ = nullptr;
  unsigned long window_ = 0;
  void* visual_ = nullptr;
  void* gc_ = nullptr;
  std::vector<std::pair<std::uint64_t, unsigned long>> pixmaps_;  // serial, pixmap
};
