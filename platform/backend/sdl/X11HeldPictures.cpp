#include "platform/backend/sdl/X11HeldPictures.h"

#include <algorithm>

// Xlib's headers define words such as None and Bool as macros: they come last.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// A pixmap the server cannot make (no memory for a large picture) is an X
// error, which Xlib's default handler answers by ending the program: the
// sending notes it instead and the picture is shown the usual way.
bool errorSeen = false;
int NoteError(Display*, XErrorEvent*) {
  errorSeen = true;
  return 0;
}

GC AsGc(void* gc) { return static_cast<GC>(gc); }

}  // namespace

std::unique_ptr<X11HeldPictures> X11HeldPictures::Open(_XDisplay* display, unsigned long window) {
  if (display == nullptr || window == 0) return nullptr;
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(display, window, &attributes) == 0 || attributes.visual == nullptr) return nullptr;
  const Visual* visual = attributes.visual;
  // The server copies pixel values as they are, as it does those SDL puts
  // (TrueColor, or DirectColor as Xvfb has it).
  if (attributes.depth != 24 || visual->red_mask != 0xFF0000 ||
      visual->green_mask != 0x00FF00 || visual->blue_mask != 0x0000FF) {
    return nullptr;
  }
  // Depth 24 in 32 bits a pixel, as the server stores it for images.
  int formats = 0;
  XPixmapFormatValues* list = XListPixmapFormats(display, &formats);
  bool thirtyTwo = false;
  for (int i = 0; i < formats; ++i) {
    if (list[i].depth == 24) thirtyTwo = list[i].bits_per_pixel == 32;
  }
  if (list != nullptr) XFree(list);
  if (!thirtyTwo) return nullptr;
  XGCValues values{};
  // Copies from a pixmap never miss anything: no GraphicsExpose or
  // NoExpose event for each.
  values.graphics_exposures = False;
  GC gc = XCreateGC(display, window, GCGraphicsExposures, &values);
  if (gc == nullptr) return nullptr;
  std::unique_ptr<X11HeldPictures> held(new X11HeldPictures());
  held->display_ = display;
  held->window_ = window;
  held->visual_ = attributes.visual;
  held->gc_ = gc;
  return held;
}

X11HeldPictures::~X11HeldPictures() {
  for (const auto& kept : pixmaps_) XFreePixmap(display_, kept.second);
  if (gc_ != nullptr) XFreeGC(display_, AsGc(gc_));
  XFlush(display_);
}

unsigned long X11HeldPictures::PixmapOf(const SharedPicture& picture) {
  for (const auto& kept : pixmaps_) {
    if (kept.first == picture.Serial) return kept.second;
  }
  if (picture.Width < 1 || picture.Height < 1 || picture.Width > 32767 || picture.Height > 32767) return 0;
  errorSeen = false;
  XErrorHandler before = XSetErrorHandler(NoteError);
  const Pixmap pixmap = XCreatePixmap(display_, window_, static_cast<unsigned>(picture.Width),
                                      static_cast<unsigned>(picture.Height), 24);
  XImage* image = XCreateImage(display_, static_cast<Visual*>(visual_), 24, ZPixmap, 0,
                               reinterpret_cast<char*>(const_cast<std::uint32_t*>(picture.Pixels.get())),
                               static_cast<unsigned>(picture.Width), static_cast<unsigned>(picture.Height), 32,
                               picture.Width * 4);
  if (image != nullptr && image->bits_per_pixel == 32) {
    // Xlib sends a large image in as many requests as it takes.
    XPutImage(display_, pixmap, AsGc(gc_), image, 0, 0, 0, 0, static_cast<unsigned>(picture.Width),
              static_cast<unsigned>(picture.Height));
  } else {
    errorSeen = true;
  }
  if (image != nullptr) {
    image->data = nullptr;  // the picture's own pixels
    XDestroyImage(image);
  }
  XSync(display_, False);
  XSetErrorHandler(before);
  if (errorSeen) {
    XFreePixmap(display_, pixmap);
    XSync(display_, False);
    return 0;
  }
  pixmaps_.emplace_back(picture.Serial, pixmap);
  return pixmap;
}

bool X11HeldPictures::Show(const std::vector<Framebuffer::OwedArea>& owed, bool all, bool flush) {
  for (const Framebuffer::OwedArea& area : owed) {
    if (area.Shown && !all) continue;
    const unsigned long pixmap = PixmapOf(*area.Picture);
    if (pixmap == 0) return false;
    XCopyArea(display_, pixmap, window_, AsGc(gc_), area.From.x, area.From.y,
              static_cast<unsigned>(area.Area.right - area.Area.left),
              static_cast<unsigned>(area.Area.bottom - area.Area.top), area.Area.left, area.Area.top);
  }
  // A picture no longer owed anywhere is let go.
  auto named = [&owed](std::uint64_t serial) {
    return std::any_of(owed.begin(), owed.end(),
                       [serial](const Framebuffer::OwedArea& a) { return a.Picture->Serial == serial; });
  };
  for (auto it = pixmaps_.begin(); it != pixmaps_.end();) {
    if (named(it->first)) {
      ++it;
    } else {
      XFreePixmap(display_, it->second);
      it = pixmaps_.erase(it);
    }
  }
  if (flush) XFlush(display_);
  return true;
}
