// The cost of one effect frame of a 640 x 480 picture, 8 and 24 bits, for
// all six effects in one pass and for each effect alone, against a copy
// of the same pixel data. Each benchmark reports "copies": its time per
// frame divided by the time of one memcpy of the picture's pixel data in
// the same run. The frames cycle through 2 to 9, so a figure is the mean
// over a whole preparation.
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Objects.h"
#include "render/EffectId.h"
#include "render/EffectPass.h"
#include "render/FrameBuffers.h"
#include "render/Random.h"
#include "show/BitmapLoader.h"
#include "show/ShowSession.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <utility>
#include <vector>

namespace {

constexpr std::int32_t WIDTH = 640;
constexpr std::int32_t HEIGHT = 480;
constexpr int ALL = 0;

void Put(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

// The loaded image of a 640 x 480 picture with a colour table for 8 bits.
LoadedImage Picture(int bitCount) {
  LoadedImage image;
  const std::size_t colours = bitCount == 8 ? 256 : 0;
  const std::size_t stride = static_cast<std::size_t>((WIDTH * bitCount / 8 + 3) / 4 * 4);
  image.BitsOffset = static_cast<std::uint32_t>(40 + 4 * colours);
  image.ImageBlock.assign(image.BitsOffset + stride * HEIGHT, 0);
  Put(image.ImageBlock, 0, 40);
  Put(image.ImageBlock, 4, WIDTH);
  Put(image.ImageBlock, 8, HEIGHT);
  image.ImageBlock[12] = 1;
  image.ImageBlock[14] = static_cast<std::uint8_t>(bitCount);
  for (std::size_t i = image.BitsOffset; i < image.ImageBlock.size(); ++i) {
    image.ImageBlock[i] = static_cast<std::uint8_t>(i * 7 + i / 640);
  }
  image.DibSize = static_cast<std::uint32_t>(image.ImageBlock.size());
  image.HasBlock = true;
  image.BitCount = static_cast<std::uint16_t>(bitCount);
  image.ColourCount = static_cast<std::int32_t>(colours);
  image.BackIndex = 3;
  image.BackTriple = {1, 2, 3};
  return image;
}

// The mean nanoseconds of each of count runs timed from start.
double NanosecondsEach(std::chrono::steady_clock::time_point start, std::int64_t count) {
  return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() /
         static_cast<double>(count);
}

// Nanoseconds of one memcpy of bytes bytes, measured as the frames are:
// the mean over a run of copies, the least disturbed of several runs (the
// single quickest copy of thousands would compare a lucky moment with the
// frames' means). Measured before the benchmarks and again after each,
// keeping the quickest so far: a figure is never flattered by a copy
// slowed by a busy machine.
double MeasureCopy(std::size_t bytes) {
  std::vector<std::uint8_t> from(bytes, 1);
  std::vector<std::uint8_t> to(bytes, 0);
  constexpr int COPIES = 200;
  double best = 1e18;
  for (int round = 0; round < 20; ++round) {
    const auto start = std::chrono::steady_clock::now();
    for (int copy = 0; copy < COPIES; ++copy) {
      std::memcpy(to.data(), from.data(), bytes);
      benchmark::DoNotOptimize(to.data());
      benchmark::ClobberMemory();
    }
    best = std::min(best, NanosecondsEach(start, COPIES));
  }
  return best;
}

double CopyNanoseconds(std::size_t bytes) {
  static std::vector<std::pair<std::size_t, double>> quickest;
  const double now = MeasureCopy(bytes);
  for (auto& [size, nanoseconds] : quickest) {
    if (size == bytes) return nanoseconds = std::min(nanoseconds, now);
  }
  quickest.emplace_back(bytes, now);
  return now;
}

// args: bit count, effect (0: all six in one pass, as the show runs them).
void BM_EffectFrame(benchmark::State& state) {
  const int bitCount = static_cast<int>(state.range(0));
  const int only = static_cast<int>(state.range(1));
  const LoadedImage image = Picture(bitCount);
  const PixelLayout layout = MakePixelLayout(image);
  FrameBuffers buffers;
  for (int n = 1; n <= EFFECT_COUNT; ++n) {
    if (only == ALL || only == n) {
      buffers.Allocate(n, image.ImageBlock.size());
      buffers.Lock(n, image.ImageBlock, image.BitsOffset);
    }
  }
  Reseed();
  int frame = 2;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    EffectPass pass(layout, image.ImageBits(), frame);
    for (std::int32_t y = 1; y <= pass.Rows(); ++y) {
      for (int n = 1; n <= EFFECT_COUNT; ++n) {
        if (buffers.Present(n)) pass.ComputeRow(n, y, buffers.Pixels(n, image.BitsOffset));
      }
    }
    benchmark::ClobberMemory();
    frame = frame == 9 ? 2 : frame + 1;
  }
  const double perFrame = NanosecondsEach(start, state.iterations());
  const double copy = CopyNanoseconds(layout.PixelBytes);
  state.counters["copies"] = perFrame / copy;
  state.counters["memcpy_us"] = copy / 1000;
  // Memory of the preparation: one buffer per effect, the size of the block.
  state.counters["buffer_bytes"] = static_cast<double>(buffers.HeldBytes());
  state.SetLabel(std::to_string(bitCount) + " bits, " + (only == ALL ? "all six" : std::string(EffectName(only))));
}

void Arguments(benchmark::internal::Benchmark* b) {
  for (int bitCount : {8, 24}) {
    for (int effect = ALL; effect <= EFFECT_COUNT; ++effect) b->Args({bitCount, effect});
  }
}
// Run with --benchmark_repetitions=N for a "min" row: on a shared machine
// the least disturbed run is the one to compare.
double Least(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }
BENCHMARK(BM_EffectFrame)->Apply(Arguments)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Least);

// The floor under the all-six figures: the picture copied plainly into
// each of the six buffers, the least any frame of them can write.
void BM_SixPlainCopies(benchmark::State& state) {
  const int bitCount = static_cast<int>(state.range(0));
  const LoadedImage image = Picture(bitCount);
  const PixelLayout layout = MakePixelLayout(image);
  std::vector<std::vector<std::uint8_t>> buffers(EFFECT_COUNT, std::vector<std::uint8_t>(layout.PixelBytes, 0));
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    for (auto& buffer : buffers) std::memcpy(buffer.data(), image.ImageBits(), layout.PixelBytes);
    benchmark::ClobberMemory();
  }
  const double perFrame = NanosecondsEach(start, state.iterations());
  state.counters["copies"] = perFrame / CopyNanoseconds(layout.PixelBytes);
}
BENCHMARK(BM_SixPlainCopies)->Arg(8)->Arg(24)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Least);

// The fade's random decisions for one frame of a 640 x 480 picture: one
// for each of its 321 x 241 positions. Part of the FadeOut figures.
void BM_FadeDraws(benchmark::State& state) {
  std::vector<std::uint8_t> mask(321 * 241);
  Reseed();
  for (auto _ : state) {
    RandomAboveMask(9, 4, mask.size(), mask.data());
    benchmark::DoNotOptimize(mask.data());
  }
}
BENCHMARK(BM_FadeDraws)->Unit(benchmark::kMicrosecond);

// Setting up one frame's pass (its geometry, column maps and byte plans),
// which the frame's effects share; part of every figure above.
void BM_FramePlan(benchmark::State& state) {
  const LoadedImage image = Picture(static_cast<int>(state.range(0)));
  const PixelLayout layout = MakePixelLayout(image);
  int frame = 2;
  for (auto _ : state) {
    EffectPass pass(layout, image.ImageBits(), frame);
    benchmark::DoNotOptimize(pass.Rows());
    frame = frame == 9 ? 2 : frame + 1;
  }
}
BENCHMARK(BM_FramePlan)->Arg(8)->Arg(24)->Unit(benchmark::kMicrosecond);

// Turning one buffer into a device bitmap, as the end of each frame does
// for every effect; and the memory the entry holds once its cycles are
// complete: the first-frame bitmap and 8 computed frames per effect.
void BM_FrameBitmap(benchmark::State& state) {
  const LoadedImage image = Picture(static_cast<int>(state.range(0)));
  const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(image.ImageBlock.data());
  BITMAP described{};
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    HBITMAP bitmap = CreateDIBitmap(nullptr, header, CBM_INIT, image.ImageBits(),
                                    reinterpret_cast<const BITMAPINFO*>(header), DIB_RGB_COLORS, image.BitsOffset,
                                    image.PixelBytes());
    GetObject(bitmap, sizeof described, &described);
    DeleteObject(bitmap);
  }
  const double perBitmap = NanosecondsEach(start, state.iterations());
  const double bitmapBytes = static_cast<double>(described.bmWidthBytes) * described.bmHeight;
  state.counters["copies"] = perBitmap / CopyNanoseconds(image.PixelBytes());
  state.counters["bitmap_bytes"] = bitmapBytes;
  state.counters["entry_bytes_all_six"] = bitmapBytes * (1 + EFFECT_COUNT * 8);
}
BENCHMARK(BM_FrameBitmap)->Arg(8)->Arg(24)->Unit(benchmark::kMicrosecond);

// The memcpy the figures are measured against, for the record.
void BM_CopyPixelData(benchmark::State& state) {
  const std::size_t bytes = static_cast<std::size_t>(state.range(0) / 8) * WIDTH * HEIGHT;
  std::vector<std::uint8_t> from(bytes, 1);
  std::vector<std::uint8_t> to(bytes, 0);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_CopyPixelData)->Arg(8)->Arg(24)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  for (const int bitCount : {8, 24}) CopyNanoseconds(static_cast<std::size_t>(bitCount / 8) * WIDTH * HEIGHT);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
