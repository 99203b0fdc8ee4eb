// Opening FFmpeg's libraries and resolving the functions of the table.
#include "platform/ffmpeg/Ffmpeg.h"

#include "internal/FfmpegTable.h"

#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <dlfcn.h>

namespace ffmpeg_internal {

namespace {

struct Opened {
  FfmpegTable Table;
  bool Available = false;
};

// The table in use. Photos may be decoded on a thread of their own, so it
// is made once under a lock, and every table made stays for the life of
// the process (a test that opens the libraries again never takes a table
// from under a decode that is running).
std::atomic<const Opened*> TheOpened{nullptr};
std::mutex& OpenLock() {
  static std::mutex lock;
  return lock;
}
std::vector<std::unique_ptr<Opened>>& EveryOpened() {
  static auto* every = new std::vector<std::unique_ptr<Opened>>;
  return *every;
}
// Empty: libavcodec's soname.
std::string TheAvcodecFile;

// What is opened for the library: its soname, unless a test chose another
// file for libavcodec.
const char* SonameOf(const std::string& library, const char* soname) {
  return library == "avcodec" && !TheAvcodecFile.empty() ? TheAvcodecFile.c_str() : soname;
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

// Every library opened and every function resolved into *table, or false
// with the reason (the table is then left partly filled: the caller drops it).
bool OpenAll(FfmpegTable* table, std::string* reason) {
#define FFMPEG_LIBRARY(library, soname) void* library = nullptr;
  FFMPEG_LIBRARIES
#undef FFMPEG_LIBRARY
#define FFMPEG_LIBRARY(library, soname)                      \
  library = OpenLibrary(SonameOf(#library, soname), reason); \
  if (library == nullptr) return false;
  FFMPEG_LIBRARIES
#undef FFMPEG_LIBRARY
#define FFMPEG_FUNCTION(library, result, name, parameters, arguments)                       \
  table->name = reinterpret_cast<decltype(table->name)>(Resolve(library, #name, reason)); \
  if (table->name == nullptr) return false;
  FFMPEG_FUNCTIONS
#undef FFMPEG_FUNCTION
  return true;
}

const Opened& OpenOnce() {
  if (const Opened* opened = TheOpened.load(std::memory_order_acquire)) return *opened;
  std::lock_guard<std::mutex> hold(OpenLock());
  if (const Opened* opened = TheOpened.load(std::memory_order_relaxed)) return *opened;
  auto opened = std::make_unique<Opened>();
  std::string reason;
  FfmpegTable table;
  if (OpenAll(&table, &reason)) {
    opened->Table = table;
    opened->Available = true;
  } else {
    std::fprintf(stderr, "glimmer: FFmpeg is not available: %s\n", reason.c_str());
  }
  TheOpened.store(opened.get(), std::memory_order_release);
  EveryOpened().push_back(std::move(opened));
  return *EveryOpened().back();
}

}  // namespace

const FfmpegTable& ResolvedFfmpeg() { return OpenOnce().Table; }

}  // namespace ffmpeg_internal

bool FfmpegAvailable() { return ffmpeg_internal::OpenOnce().Available; }

void ReopenFfmpegForTests(const char* avcodecFile) {
  std::lock_guard<std::mutex> hold(ffmpeg_internal::OpenLock());
  ffmpeg_internal::TheOpened.store(nullptr, std::memory_order_release);
  ffmpeg_internal::TheAvcodecFile = avcodecFile != nullptr ? avcodecFile : "";
}
