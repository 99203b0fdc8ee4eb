// Decoding and fitting a 4000 x 3000 photo for a 1920 x 1080 screen, as
// the bitmap loader does at the start of an entry, against only reading
// its file; a JPEG (decoded reduced) and a PNG, made with the ffmpeg
// command.
#include "photo/PhotoDecoder.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::vector<std::uint8_t> ReadWhole(const std::string& path) {
  std::ifstream file(path, std::ios::binary | std::ios::ate);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(file.tellg()));
  file.seekg(0);
  file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

void Read(benchmark::State& state, const char* path) {
  for (auto _ : state) {
    std::vector<std::uint8_t> bytes = ReadWhole(path);
    benchmark::DoNotOptimize(bytes.data());
  }
}

void DecodeAndFit(benchmark::State& state, const char* path) {
  PhotoTarget target;
  target.ScreenWidth = 1920;
  target.ScreenHeight = 1080;
  for (auto _ : state) {
    const std::vector<std::uint8_t> bytes = ReadWhole(path);
    std::vector<std::uint8_t> block;
    if (DecodePhoto(bytes.data(), bytes.size(), target, &block) != PhotoError::None) {
      state.SkipWithError("the photo was not decoded");
      break;
    }
    benchmark::DoNotOptimize(block.data());
  }
}

BENCHMARK_CAPTURE(Read, Jpeg4000x3000, BENCH_PHOTO_JPEG)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DecodeAndFit, Jpeg4000x3000, BENCH_PHOTO_JPEG)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Read, Png4000x3000, BENCH_PHOTO_PNG)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DecodeAndFit, Png4000x3000, BENCH_PHOTO_PNG)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
