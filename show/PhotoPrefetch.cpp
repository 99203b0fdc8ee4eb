#include "show/PhotoPrefetch.h"

#include "photo/PhotoFormat.h"
#include "platform/kernel/ProgramEnd.h"
#include "saverfile/ParseEntry.h"
#include "saverfile/ImageList.h"
#include "saverfile/ShowSettings.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Read in pieces, so that a request dropped while its file is read stops
// soon.
constexpr std::size_t READ_PIECE = std::size_t{1} << 20;
// How long a request waits for a newer one before its decode begins: a
// host's window dragged to a new size asks again at every step, and only
// the last size is worth a decode that cannot be broken off. Real time,
// not the platform's clock: it decides only when a decode begins, never
// what the show shows (the show's own wait for a photo cuts it short).
constexpr std::chrono::milliseconds SETTLE{250};

// One request, and once decoded, how it ended. Dropped is set when a newer
// request (or a reset) replaces it: its decode is then not begun, or its
// result is thrown away.
struct Request {
  ImageSource Source;
  PhotoTarget Target;
  PhotoDecodeFunction Decode;
  std::atomic<bool> Dropped{false};
  bool Urgent = false;  // the show waits for it: no settling
  bool Done = false;
  bool IsPhoto = false;
  PhotoError Error = PhotoError::Damaged;
  std::vector<std::uint8_t> Block;
};

// The one thread that decodes ahead and what it is asked for. The thread
// runs while requests wait and ends when none is left. Never freed, so a
// decode still running when the program exits has all it uses.
struct Prefetcher {
  std::mutex Lock;
  std::condition_variable Changed;
  std::thread Worker;
  bool WorkerRunning = false;
  bool Decoding = false;
  std::shared_ptr<Request> Wanted;   // the latest request: waiting, decoding or done
  std::shared_ptr<Request> Waiting;  // what the thread takes next
  PhotoDecodeFunction Decode;        // a test's stand-in, or empty
};

Prefetcher& ThePrefetcher() {
  static auto* prefetcher = new Prefetcher;
  return *prefetcher;
}

bool SameTarget(const PhotoTarget& a, const PhotoTarget& b) {
  return a.ScreenWidth == b.ScreenWidth && a.ScreenHeight == b.ScreenHeight && a.MaxPixels == b.MaxPixels &&
         a.BackRed == b.BackRed && a.BackGreen == b.BackGreen && a.BackBlue == b.BackBlue;
}

bool SameSource(const ImageSource& a, const ImageSource& b) {
  return a.Path == b.Path && a.Offset == b.Offset && a.Size == b.Size;
}

bool IsFor(const Request& request, const ImageSource& source, const PhotoTarget& target) {
  return SameSource(request.Source, source) && SameTarget(request.Target, target);
}

// Drops the wanted request, and the waiting one with it. Call with the
// lock held.
void DropWanted(Prefetcher& p) {
  if (p.Wanted) p.Wanted->Dropped = true;
  p.Wanted.reset();
  p.Waiting.reset();
  p.Changed.notify_all();
}

bool ReadAt(int fd, std::int64_t offset, std::uint8_t* into, std::size_t count, const Request& request) {
  std::size_t done = 0;
  while (done < count) {
    if (request.Dropped) return false;
    const std::size_t want = std::min(count - done, READ_PIECE);
    const ssize_t got = ::pread(fd, into + done, want, static_cast<off_t>(offset + static_cast<std::int64_t>(done)));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    done += static_cast<std::size_t>(got);
  }
  return true;
}

// Reads the extent of the source and decodes it, if it is a photo. The
// thread's own calls only: the platform's file calls keep a last error
// that the show's thread reads.
void Run(Request& request) {
  const ImageSource& source = request.Source;
  const int fd = ::open(source.Path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  std::uint8_t first[PHOTO_SNIFF_BYTES] = {};
  if (source.Offset >= 0 && source.Size >= static_cast<std::int64_t>(PHOTO_SNIFF_BYTES) &&
      source.Size <= static_cast<std::int64_t>(UINT32_MAX) &&
      ReadAt(fd, source.Offset, first, PHOTO_SNIFF_BYTES, request) &&
      SniffPhoto(first, PHOTO_SNIFF_BYTES) != PhotoFormat::None) {
    request.IsPhoto = true;
    std::vector<std::uint8_t> bytes;
    try {
      bytes.resize(static_cast<std::size_t>(source.Size));
    } catch (const std::bad_alloc&) {
      bytes.clear();
    }
    if (!bytes.empty() && ReadAt(fd, source.Offset, bytes.data(), bytes.size(), request) && !request.Dropped) {
      request.Error = request.Decode ? request.Decode(bytes.data(), bytes.size(), request.Target, &request.Block)
                                     : DecodePhoto(bytes.data(), bytes.size(), request.Target, &request.Block);
    }
  }
  ::close(fd);
}

// The waiting request once no newer one has come for SETTLE, or at once
// when the show waits for it; null when it was dropped meanwhile.
std::shared_ptr<Request> SettledRequest(Prefetcher& p, std::unique_lock<std::mutex>& hold) {
  for (;;) {
    const std::shared_ptr<Request> request = p.Waiting;
    if (!request || request->Urgent) return request;
    if (!p.Changed.wait_for(hold, SETTLE, [&] { return p.Waiting != request || request->Urgent; })) return request;
  }
}

// The thread: takes the waiting request until none is left.
void Work(Prefetcher& p) {
  std::unique_lock<std::mutex> hold(p.Lock);
  while (const std::shared_ptr<Request> request = SettledRequest(p, hold)) {
    p.Waiting.reset();
    p.Decoding = true;
    hold.unlock();
    Run(*request);
    hold.lock();
    p.Decoding = false;
    // What nobody wants any more goes at once.
    if (request->Dropped) std::vector<std::uint8_t>().swap(request->Block);
    request->Done = true;
    p.Changed.notify_all();
  }
  p.WorkerRunning = false;
  p.Changed.notify_all();
}

// At the program's end nothing more is decoded. A thread between decodes
// ends at once and is joined; one inside a decode is not waited for, since
// FFmpeg's decode of one picture cannot be broken off and may take a
// second or more: the process's exit ends it, and it keeps everything it
// uses.
void EndPrefetch() {
  Prefetcher& p = ThePrefetcher();
  std::unique_lock<std::mutex> hold(p.Lock);
  DropWanted(p);
  p.Changed.wait(hold, [&] { return !p.WorkerRunning || p.Decoding; });
  if (!p.WorkerRunning && p.Worker.joinable()) p.Worker.join();
}

}  // namespace

void PrefetchPhoto(const ImageSource& source, const PhotoTarget& target, bool now) {
  Prefetcher& p = ThePrefetcher();
  const std::lock_guard<std::mutex> hold(p.Lock);
  if (p.Wanted && !p.Wanted->Dropped && IsFor(*p.Wanted, source, target)) return;
  DropWanted(p);
  auto request = std::make_shared<Request>();
  request->Source = source;
  request->Target = target;
  request->Decode = p.Decode;
  request->Urgent = now;
  p.Wanted = request;
  p.Waiting = request;
  // A running thread takes it when its decode ends.
  if (p.WorkerRunning) return;
  // A thread that ended has left its loop: the join is at once.
  if (p.Worker.joinable()) p.Worker.join();
  try {
    p.Worker = std::thread(Work, std::ref(p));
  } catch (const std::system_error&) {
    // No thread to be had: the entry decodes its photo as it starts.
    DropWanted(p);
    return;
  }
  p.WorkerRunning = true;
  static const bool endStepAdded = (AtProgramEnd(EndStage::Devices, EndPrefetch), true);
  (void)endStepAdded;
}

bool TakePrefetchedPhoto(const ImageSource& source, const PhotoTarget& target, std::vector<std::uint8_t>* block,
                         PhotoError* error) {
  Prefetcher& p = ThePrefetcher();
  std::unique_lock<std::mutex> hold(p.Lock);
  // Taken or not, the request is used up.
  if (!p.Wanted) return false;
  if (!IsFor(*p.Wanted, source, target)) {
    DropWanted(p);
    return false;
  }
  const std::shared_ptr<Request> request = std::move(p.Wanted);
  request->Urgent = true;
  p.Changed.notify_all();
  p.Changed.wait(hold, [&] { return request->Done; });
  if (!request->IsPhoto) return false;
  *block = std::move(request->Block);
  *error = request->Error;
  return true;
}

void PrefetchNextEntryPhoto() {
  // A list of one entry shows it until the end: nothing follows.
  if (TheImageList.Count <= 1) {
    ForgetPrefetchedPhoto();
    return;
  }
  // The next entry, read as its start would read it.
  const ImageList& list = TheImageList;
  const ShowSettings next = ParseEntry(list, list.Current, TheShowSettings);
  const bool image = !next.IsMovie;
  ImageSource source;
  PhotoTarget target;
  if (image) {
    source = ChooseImageSource(next, NextEntryIndex(list, list.Current));
    target = PhotoTargetOf(next);
  }
  if (image && source.Size > 0) {
    PrefetchPhoto(source, target);
  } else {
    ForgetPrefetchedPhoto();
  }
}

void ForgetPrefetchedPhoto() {
  Prefetcher& p = ThePrefetcher();
  const std::lock_guard<std::mutex> hold(p.Lock);
  DropWanted(p);
}

void StopPhotoPrefetch() {
  Prefetcher& p = ThePrefetcher();
  std::unique_lock<std::mutex> hold(p.Lock);
  DropWanted(p);
  p.Changed.wait(hold, [&] { return !p.WorkerRunning; });
  if (p.Worker.joinable()) p.Worker.join();
}

void SetPrefetchDecoder(PhotoDecodeFunction decode) {
  Prefetcher& p = ThePrefetcher();
  const std::lock_guard<std::mutex> hold(p.Lock);
  p.Decode = std::move(decode);
}
