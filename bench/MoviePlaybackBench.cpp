// What a 640 x 480 movie costs while it plays: the "avivideo" device
// decodes each frame and draws it into its window on the headless screen.
//   BM_PlayMovie: 30 s of playback at the movie's own frame rate on the
//     real clock, the movie played again whenever it ends; core_percent is
//     the processor time over the wall time (the share of one core).
//   BM_DecodeAndDrawFrame: one frame on the virtual clock, the work alone.
// The movie (bench-640x480.avi, 15 frames a second, MS Video 1, PCM sound)
// is made by the build with ffmpeg; BENCH_MOVIE names it.
#include "platform/backend/Backend.h"
#include "platform/backend/Framebuffer.h"
#include "platform/kernel/Clock.h"
#include "platform/mmsystem/Mci.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/Platform.h"
#include "platform/user/Timers.h"
#include "platform/user/Window.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr std::uint64_t PLAY_MS = 30000;
constexpr std::uint64_t FRAME_MS = 1000 / 15;

double ProcessorSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

LRESULT ParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(window, message, wParam, lParam);
}

// A fresh platform with a visible 640 x 480 window for the movie.
HWND MakeScreen(bool virtualClock, UINT quantum) {
  ResetUser();
  ResetMci();
  SetClock(virtualClock ? MakeVirtualClock() : MakeRealClock());
  SetBackend(MakeHeadlessBackend());
  SetTimerQuantum(quantum);
  ScreenFramebuffer().Resize(640, 480);
  WNDCLASS parentClass;
  parentClass.lpfnWndProc = ParentProc;
  parentClass.lpszClassName = "BenchScreen";
  RegisterClass(parentClass);
  return CreateWindow("BenchScreen", "", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, nullptr, 0, nullptr, nullptr);
}

MCIDEVICEID OpenAndPlay(HWND parent, benchmark::State& state) {
  MCI_ANIM_OPEN_PARMS open;
  open.lpstrDeviceType = "avivideo";
  open.lpstrElementName = BENCH_MOVIE;
  open.dwStyle = WS_CHILD | WS_VISIBLE;
  open.hWndParent = parent;
  if (mciSendCommand(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_ELEMENT | MCI_ANIM_OPEN_WS | MCI_ANIM_OPEN_PARENT,
                     reinterpret_cast<DWORD_PTR>(&open)) != 0) {
    state.SkipWithError("the bench movie does not open");
    return 0;
  }
  MCI_PLAY_PARMS play;
  play.dwCallback = HandleNumber(parent);
  mciSendCommand(open.wDeviceID, MCI_PLAY, MCI_NOTIFY, reinterpret_cast<DWORD_PTR>(&play));
  return open.wDeviceID;
}

void Replay(MCIDEVICEID id, HWND parent) {
  MCI_SEEK_PARMS seek;
  mciSendCommand(id, MCI_SEEK, MCI_SEEK_TO_START, reinterpret_cast<DWORD_PTR>(&seek));
  MCI_PLAY_PARMS play;
  play.dwCallback = HandleNumber(parent);
  mciSendCommand(id, MCI_PLAY, MCI_NOTIFY, reinterpret_cast<DWORD_PTR>(&play));
}

void BM_PlayMovie(benchmark::State& state) {
  const auto quantum = static_cast<UINT>(state.range(0));
  for (auto _ : state) {
    HWND parent = MakeScreen(false, quantum);
    const double cpuStart = ProcessorSeconds();
    const std::uint64_t start = PlatformClock().Now();
    const MCIDEVICEID id = OpenAndPlay(parent, state);
    int plays = 0;
    MSG msg;
    // The program's own kind of loop: PeekMessage yields when nothing waits.
    while (PlatformClock().Now() - start < PLAY_MS) {
      if (!PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) continue;
      if (msg.message == MM_MCINOTIFY) {
        ++plays;
        Replay(id, parent);
        continue;
      }
      DispatchMessage(&msg);
    }
    const double wall = static_cast<double>(PlatformClock().Now() - start) / 1000.0;
    state.counters["core_percent"] = 100.0 * (ProcessorSeconds() - cpuStart) / wall;
    state.counters["plays_ended"] = plays;
    mciSendCommand(id, MCI_CLOSE, 0, 0);
  }
}
BENCHMARK(BM_PlayMovie)->Arg(55)->Arg(1)->ArgName("quantum_ms")->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_DecodeAndDrawFrame(benchmark::State& state) {
  HWND parent = MakeScreen(true, 1);
  const MCIDEVICEID id = OpenAndPlay(parent, state);
  MSG msg;
  for (auto _ : state) {
    PlatformClock().WaitUntil(PlatformClock().Now() + FRAME_MS + 1);
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE | PM_NOYIELD)) {
      if (msg.message == MM_MCINOTIFY) {
        Replay(id, parent);
      } else {
        DispatchMessage(&msg);
      }
    }
  }
  mciSendCommand(id, MCI_CLOSE, 0, 0);
}
BENCHMARK(BM_DecodeAndDrawFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // WIN.INI is read when the movie opens: keep it out of the user's own.
  std::string windir = (std::filesystem::temp_directory_path() / "glimmer-bench-XXXXXX").string();
  if (mkdtemp(windir.data()) != nullptr) setenv("GLIMMER_WINDIR", windir.c_str(), 1);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  ResetMci();
  std::error_code ignored;
  std::filesystem::remove_all(windir, ignored);
  return 0;
}
