// The least an X client can make the X server pay to move a picture across
// the screen as the show moves a photo that floats without effects: a
// full-screen window, the picture kept by the server in a pixmap (sent
// once), and at every timer tick one copy of it a pixel further along,
// bouncing between the screen's sides, with a round trip so that the
// server has done the copy before the next tick. The bench runs it beside
// the saver: the X server's processor share is the floor of the saver's
// own server share (the program draws nothing else of note while such a
// photo moves).
// Usage: moving_picture_floor WIDTH HEIGHT [TICK_MS]
// Runs until it is killed; exit status 2 for bad arguments or no display.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: moving_picture_floor WIDTH HEIGHT [TICK_MS]\n");
    return 2;
  }
  const int width = std::atoi(argv[1]);
  const int height = std::atoi(argv[2]);
  const int tickMs = argc > 3 ? std::atoi(argv[3]) : 55;
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr || width < 1 || height < 1 || tickMs < 1) {
    std::fprintf(stderr, "moving_picture_floor: no display, or a bad size\n");
    return 2;
  }
  const int screen = DefaultScreen(display);
  const int screenWidth = DisplayWidth(display, screen);
  const int screenHeight = DisplayHeight(display, screen);
  if (width > screenWidth || height > screenHeight || DefaultDepth(display, screen) != 24) {
    std::fprintf(stderr, "moving_picture_floor: the picture must fit a screen of depth 24\n");
    return 2;
  }
  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;
  attributes.background_pixel = 0x000080;
  const Window window = XCreateWindow(display, RootWindow(display, screen), 0, 0, screenWidth, screenHeight, 0,
                                      CopyFromParent, InputOutput, CopyFromParent,
                                      CWOverrideRedirect | CWBackPixel, &attributes);
  XMapRaised(display, window);
  XGCValues values{};
  values.graphics_exposures = False;
  GC gc = XCreateGC(display, window, GCGraphicsExposures, &values);

  // Noise, so that nothing about the pixels makes the copy cheaper.
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
  std::uint32_t seed = 2463534242u;
  for (std::uint32_t& p : pixels) {
    seed ^= seed << 13;
    seed ^= seed >> 17;
    seed ^= seed << 5;
    p = seed & 0xFFFFFFu;
  }
  const Pixmap picture = XCreatePixmap(display, window, width, height, 24);
  XImage* image = XCreateImage(display, DefaultVisual(display, screen), 24, ZPixmap, 0,
                               reinterpret_cast<char*>(pixels.data()), width, height, 32, width * 4);
  XPutImage(display, picture, gc, image, 0, 0, 0, 0, width, height);
  image->data = nullptr;
  XDestroyImage(image);
  XSync(display, False);

  const int y = (screenHeight - height) / 2;
  int x = (screenWidth - width) / 2;
  int step = width < screenWidth ? 1 : 0;
  auto next = std::chrono::steady_clock::now();
  for (;;) {
    next += std::chrono::milliseconds(tickMs);
    std::this_thread::sleep_until(next);
    if (x + step < 0 || x + step + width > screenWidth) step = -step;
    x += step;
    XCopyArea(display, picture, window, gc, 0, 0, width, height, x, y);
    XSync(display, False);
  }
}
