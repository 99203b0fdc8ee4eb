// The cost of one show step on a 1920 x 1080 screen with a 640 x 480
// 8-bit image: the palette realisation and the three block transfers of
// a moving image.
#include "platform/backend/Backend.h"
#include "platform/backend/Framebuffer.h"
#include "platform/gdi/Objects.h"
#include "platform/kernel/Clock.h"
#include "platform/owl/TWindow.h"
#include "platform/user/Platform.h"
#include "platform/user/WindowDC.h"
#include "show/EffectFrames.h"
#include "show/ShowSession.h"
#include "show/SlideShowStep.h"
#include "saverfile/ShowSettings.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Builds a whole 8-bit BMP in memory and writes it to a fixed name in the temporary directory,
// overwriting an earlier one. Rows are padded to a multiple of 4 bytes: a width of 640 stays 640,
// 641 would take 644.
std::string WriteImage(int width, int height) {
  const std::uint32_t stride = (static_cast<std::uint32_t>(width) + 3) & ~3u;
  // File header, info header and 256 colours of 4 bytes: pixels start at byte 1078, so the 640 x
  // 480 file has 308278 bytes.
  const std::uint32_t offset = 14 + 40 + 1024;
  const std::uint32_t size = offset + stride * static_cast<std::uint32_t>(height);
  std::vector<std::uint8_t> b(size, 0);
  auto put = [&](std::size_t at, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
  };
  b[0] = 'B';
  b[1] = 'M';
  put(2, size, 4);
  put(10, offset, 4);
  put(14, 40, 4);
  put(18, static_cast<std::uint32_t>(width), 4);
  put(22, static_cast<std::uint32_t>(height), 4);
  put(26, 1, 2);
  put(28, 8, 2);
  // A grey ramp: entry 2 sits at byte 62 and holds 2, 2, 2, 0.
  for (int i = 0; i < 256; ++i) put(54 + 4 * static_cast<std::size_t>(i), static_cast<std::uint32_t>(i * 0x010101), 4);
  // Neighbouring pixels differ by 7 modulo 256, so the bytes run 122, 129, 136 and on, and a row
  // uses the full palette.
  for (std::size_t i = offset; i < size; ++i) b[i] = static_cast<std::uint8_t>(i * 7);
  const std::string path = (std::filesystem::temp_directory_path() / "glimmer-bench-step.bmp").string();
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
  return path;
}

class Screen : public TWindow {
 public:
  Screen() : TWindow(nullptr, "bench") {
    Attr.Style = WS_POPUP | WS_VISIBLE;
    Attr.X = 0;
    Attr.Y = 0;
    Attr.W = 1920;
    Attr.H = 1080;
  }
};

void BM_StepShowMovingImage(benchmark::State& state) {
  ResetUser();
  ResetGdi();
  SetClock(MakeVirtualClock());
  SetBackend(MakeHeadlessBackend());
  ScreenFramebuffer().Resize(1920, 1080);
  Screen window;
  window.Create();
  TheShowSettings = ShowSettings{};
  TheShowSettings.ImagePath = WriteImage(640, 480);
  TheShowSettings.Flip = TheShowSettings.Twirl = TheShowSettings.Invert = false;
  ShowSession show;
  // Loading the image, starting the effect and a first step stay outside the timed loop.
  StartImageEntry(show, window.HWindow);
  StartEffect(show, window.HWindow, show.State.EffectToStart);
  StepShow(show, window.HWindow);
  for (auto _ : state) {
    // Set again before each step, so that the timed steps ask for the same movement whatever the
    // previous one left here.
    show.State.StepX = 2;
    show.State.StepY = 1;
    StepShow(show, window.HWindow);
    benchmark::DoNotOptimize(ScreenFramebuffer().Pixel(960, 540));
  }
  // The entry is ended before its image file is deleted.
  EndShownEntry(show, window.HWindow, false);
  std::remove(TheShowSettings.ImagePath.c_str());
}
BENCHMARK(BM_StepShowMovingImage)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
