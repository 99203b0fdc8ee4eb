// Times a saver's start from outside, as a user sees it: starts the
// command given, then reads one pixel of the X screen (at X, Y) every
// half millisecond until it has the colour looked for (within 8 on each
// channel), and prints the
// milliseconds from the start to then.
// Usage: first_picture_watch X Y RRGGBB TIMEOUT_MS COMMAND [ARG...]
// Exit status 0 when the colour came, 1 when the time ran out or the
// command ended first, 2 for bad arguments or no display.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

unsigned long PixelAt(Display* display, Window root, int x, int y) {
  XImage* image = XGetImage(display, root, x, y, 1, 1, AllPlanes, ZPixmap);
  if (image == nullptr) return ~0ul;
  const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFFul;
  XDestroyImage(image);
  return pixel;
}

// Each channel within 8 of the wanted colour: a photo's decoding and
// scaling round its colours by a step or two.
bool Matches(unsigned long pixel, unsigned long wanted) {
  for (int shift = 0; shift < 24; shift += 8) {
    const long a = static_cast<long>((pixel >> shift) & 0xFF);
    const long b = static_cast<long>((wanted >> shift) & 0xFF);
    if (a - b > 8 || b - a > 8) return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 6) {
    std::fprintf(stderr, "usage: first_picture_watch X Y RRGGBB TIMEOUT_MS COMMAND [ARG...]\n");
    return 2;
  }
  const int x = std::atoi(argv[1]);
  const int y = std::atoi(argv[2]);
  const unsigned long wanted = std::strtoul(argv[3], nullptr, 16);
  const long timeoutMs = std::atol(argv[4]);
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "first_picture_watch: no X display\n");
    return 2;
  }
  const Window root = DefaultRootWindow(display);
  if (Matches(PixelAt(display, root, x, y), wanted)) {
    std::fprintf(stderr, "first_picture_watch: the screen has that colour before the start\n");
    return 2;
  }

  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    execvp(argv[5], argv + 5);
    _exit(127);
  }
  int status = 1;
  for (;;) {
    const auto now = std::chrono::steady_clock::now();
    const double ms = std::chrono::duration<double, std::milli>(now - start).count();
    if (Matches(PixelAt(display, root, x, y), wanted)) {
      std::printf("%.1f\n", ms);
      status = 0;
      break;
    }
    if (ms > static_cast<double>(timeoutMs) || waitpid(child, nullptr, WNOHANG) == child) break;
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  kill(child, SIGTERM);
  waitpid(child, nullptr, 0);
  XCloseDisplay(display);
  return status;
}
