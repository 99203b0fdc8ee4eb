// Opening FFmpeg's libraries and resolving the functions of the table.
#include "platform/ffmpeg/Ffmpeg.h"

#include "internal/FfmpegTable.h"

#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <dlfcn.h>

namespace ffmpeg_internal {

namespace {

struct Opened {
  FfmpegTable Table;
  bool Available = false;
};

constexpr int USES = 3;
int IndexOf(FfmpegUse use) { return static_cast<int>(use); }

// The table in use for each use. Photos may be decoded on a thread of
// their own, and the libraries may be opened ahead on another, so each is
// made once under a lock, and every table made stays for the life of the
// process (a test that opens the libraries again never takes a table from
// under a decode that is running).
std::atomic<const Opened*> TheOpened[USES] = {};
std::mutex& OpenLock() {
  static std::mutex lock;
  return lock;
}
std::vector<std::unique_ptr<Opened>>& EveryOpened() {
  static auto* every = new std::vector<std::unique_ptr<Opened>>;
  return *every;
}

// The files a test chose for libavcodec, libavformat and libavutil;
// empty: their sonames. Never destroyed: an opening ahead may still read them as the
// program ends.
struct ChosenFiles {
  std::string Avcodec;
  std::string Avformat;
  std::string Avutil;
};
ChosenFiles& TheChosenFiles() {
  static auto* files = new ChosenFiles;
  return *files;
}

// What is opened for the library: its soname, unless a test chose another
// file for it.
const char* SonameOf(const std::string& library, const char* soname) {
  const ChosenFiles& files = TheChosenFiles();
  if (library == "avcodec" && !files.Avcodec.empty()) return files.Avcodec.c_str();
  if (library == "avformat" && !files.Avformat.empty()) return files.Avformat.c_str();
  if (library == "avutil" && !files.Avutil.empty()) return files.Avutil.c_str();
  return soname;
}

// The library's handle, or null with the reason in *reason. RTLD_LOCAL
// keeps FFmpeg's names out of the program's global scope; RTLD_NOW finds a
// broken installation here rather than at some later call.
void* OpenLibrary(const char* soname, std::string* reason) {
  void* handle = ::dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* text = ::dlerror();
    *reason = text != nullptr ? text : soname;
  }
  return handle;
}

void* Resolve(void* handle, const char* name, std::string* reason) {
  ::dlerror();
  void* address = ::dlsym(handle, name);
  if (address == nullptr) {
    const char* text = ::dlerror();
    *reason = text != nullptr ? text : std::string(name) + ": not found";
  }
  return address;
}

// Every library of the use opened and every function of them resolved
// into *table, or false with the reason (the table is then left partly
// filled: the caller drops it).
bool OpenAll(FfmpegUse use, FfmpegTable* table, std::string* reason) {
#define FFMPEG_LIBRARY(library, soname, libraryUse) void* library = nullptr;
  FFMPEG_LIBRARIES
#undef FFMPEG_LIBRARY
#define FFMPEG_LIBRARY(library, soname, libraryUse)             \
  if (library##Use == use) {                                    \
    library = OpenLibrary(SonameOf(#library, soname), reason); \
    if (library == nullptr) return false;                       \
  }
  FFMPEG_LIBRARIES
#undef FFMPEG_LIBRARY
#define FFMPEG_FUNCTION(library, result, name, parameters, arguments)                         \
  if (library##Use == use) {                                                                  \
    table->name = reinterpret_cast<decltype(table->name)>(Resolve(library, #name, reason)); \
    if (table->name == nullptr) return false;                                                 \
  }
  FFMPEG_FUNCTIONS
#undef FFMPEG_FUNCTION
  return true;
}

// With the lock held. Each part needs the one before it first (a movie
// what a picture needs, a picture what scaling needs): when that failed,
// this one fails as well, without a second message.
const Opened& OpenLocked(FfmpegUse use) {
  std::atomic<const Opened*>& slot = TheOpened[IndexOf(use)];
  if (const Opened* opened = slot.load(std::memory_order_relaxed)) return *opened;
  auto opened = std::make_unique<Opened>();
  const bool below =
      use == FfmpegUse::Scaling || OpenLocked(static_cast<FfmpegUse>(IndexOf(use) - 1)).Available;
  std::string reason;
  FfmpegTable table;
  if (below && OpenAll(use, &table, &reason)) {
    opened->Table = table;
    opened->Available = true;
  } else if (below) {
    std::fprintf(stderr, "glimmer: FFmpeg is not available%s: %s\n", use == FfmpegUse::Movies ? " for movies" : "",
                 reason.c_str());
  }
  slot.store(opened.get(), std::memory_order_release);
  EveryOpened().push_back(std::move(opened));
  return *EveryOpened().back();
}

const Opened& OpenOnce(FfmpegUse use) {
  if (const Opened* opened = TheOpened[IndexOf(use)].load(std::memory_order_acquire)) return *opened;
  std::lock_guard<std::mutex> hold(OpenLock());
  return OpenLocked(use);
}

}  // namespace

const FfmpegTable& ResolvedFfmpeg(FfmpegUse use) { return OpenOnce(use).Table; }

}  // namespace ffmpeg_internal

bool FfmpegAvailable(FfmpegUse use) { return ffmpeg_internal::OpenOnce(use).Available; }

void OpenFfmpegAhead(FfmpegUse use) {
  try {
    std::thread([use] { FfmpegAvailable(use); }).detach();
  } catch (const std::system_error&) {
    // No thread: the first use opens the libraries itself.
  }
}

void ReopenFfmpegForTests(const char* avcodecFile, const char* avformatFile, const char* avutilFile) {
  std::lock_guard<std::mutex> hold(ffmpeg_internal::OpenLock());
  for (auto& slot : ffmpeg_internal::TheOpened) slot.store(nullptr, std::memory_order_release);
  ffmpeg_internal::ChosenFiles& files = ffmpeg_internal::TheChosenFiles();
  files.Avcodec = avcodecFile != nullptr ? avcodecFile : "";
  files.Avformat = avformatFile != nullptr ? avformatFile : "";
  files.Avutil = avutilFile != nullptr ? avutilFile : "";
}
