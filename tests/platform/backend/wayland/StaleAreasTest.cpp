// A surface's two buffers, filled only with what each missed, hold the
// whole screen each time one is shown: whichever the compositor hands
// back, and however often the same one comes back.
#include "platform/backend/wayland/StaleAreas.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr int WIDTH = 40;
constexpr int HEIGHT = 30;
constexpr std::uint32_t GARBAGE = 0xDEADBEEF;

// Draws a few rectangles of made-up colours where a small generator says.
class Painter {
 public:
  void Paint(Framebuffer& screen) {
    for (int n = Next() % 3 + 1; n > 0; --n) {
      const int left = Next() % screen.Width();
      const int top = Next() % screen.Height();
      const RECT r{left, top, left + 1 + Next() % 12, top + 1 + Next() % 9};
      const std::uint32_t colour = Next() & 0xFFFFFF;
      for (int y = r.top; y < std::min<int>(r.bottom, screen.Height()); ++y) {
        for (int x = r.left; x < std::min<int>(r.right, screen.Width()); ++x) screen.Row(y)[x] = colour;
      }
      screen.MarkDirty(r);
    }
  }

 private:
  int Next() {
    state_ = state_ * 1103515245u + 12345u;
    return static_cast<int>((state_ >> 8) & 0x7FFFFF);
  }
  std::uint32_t state_ = 7;
};

TEST(StaleAreasTest, EachBufferShownHoldsTheWholeScreen) {
  struct Case {
    const char* Name;
    std::string Buffers;  // which buffer each present fills
  };
  const Case cases[] = {
      {"taking turns", "0101010101"},
      {"the same one back at once", "0000000001"},
      {"one held for long", "0111111110111"},
      {"runs of each", "001100011100001111"},
  };
  for (const Case& c : cases) {
    Framebuffer screen(WIDTH, HEIGHT);
    std::vector<std::uint32_t> buffers[2];
    for (auto& b : buffers) b.assign(static_cast<std::size_t>(WIDTH) * HEIGHT, GARBAGE);
    StaleAreas stale(2);
    stale.Reset(WIDTH, HEIGHT);
    screen.TakeDirty();
    Painter painter;
    int present = 0;
    for (char which : c.Buffers) {
      painter.Paint(screen);
      for (const RECT& r : screen.TakeDirty()) stale.Drawn(r);
      const int i = which - '0';
      CopyRects(screen, stale.Take(i), buffers[i].data(), WIDTH);
      ASSERT_EQ(buffers[i], screen.Pixels()) << c.Name << ", present " << present << " (buffer " << i << ")";
      ++present;
    }
  }
}

}  // namespace
