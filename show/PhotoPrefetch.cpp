#include "show/PhotoPrefetch.h"

#include "photo/PhotoFormat.h"
#include "saverfile/ParseEntry.h"
#include "saverfile/ImageList.h"
#include "saverfile/ShowSettings.h"

#include <condition_variable>
#include <fstream>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <utility>

namespace {

// A decode's result, shared by the thread that makes it and the show. The
// thread works only on its own copies and this record, so it may outlive
// the slot that started it (a newer prefetch, a reset, the program's end).
struct Decode {
  ImageSource Source;
  PhotoTarget Target;
  std::mutex Lock;
  std::condition_variable Finished;
  bool Done = false;
  bool IsPhoto = false;
  PhotoError Error = PhotoError::None;
  std::vector<std::uint8_t> Block;
};

std::shared_ptr<Decode>& Kept() {
  static std::shared_ptr<Decode> kept;
  return kept;
}

bool SameTarget(const PhotoTarget& a, const PhotoTarget& b) {
  return a.ScreenWidth == b.ScreenWidth && a.ScreenHeight == b.ScreenHeight && a.MaxPixels == b.MaxPixels &&
         a.BackRed == b.BackRed && a.BackGreen == b.BackGreen && a.BackBlue == b.BackBlue;
}

bool SameSource(const ImageSource& a, const ImageSource& b) {
  return a.Path == b.Path && a.Offset == b.Offset && a.Size == b.Size;
}

// Reads the extent of the source and decodes it, if it is a photo.
void Run(Decode& decode) {
  bool isPhoto = false;
  PhotoError error = PhotoError::Damaged;
  std::vector<std::uint8_t> block;
  const ImageSource& source = decode.Source;
  std::ifstream file(source.Path, std::ios::binary);
  std::uint8_t first[PHOTO_SNIFF_BYTES] = {};
  if (file && source.Offset >= 0 && source.Size >= static_cast<std::int64_t>(PHOTO_SNIFF_BYTES) &&
      file.seekg(source.Offset) &&
      file.read(reinterpret_cast<char*>(first), PHOTO_SNIFF_BYTES) &&
      SniffPhoto(first, PHOTO_SNIFF_BYTES) != PhotoFormat::None && source.Size <= static_cast<std::int64_t>(UINT32_MAX)) {
    isPhoto = true;
    std::vector<std::uint8_t> bytes;
    try {
      bytes.resize(static_cast<std::size_t>(source.Size));
    } catch (const std::bad_alloc&) {
      bytes.clear();
    }
    if (!bytes.empty() && file.seekg(source.Offset) &&
        file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
      error = DecodePhoto(bytes.data(), bytes.size(), decode.Target, &block);
    }
  }
  std::lock_guard<std::mutex> hold(decode.Lock);
  decode.IsPhoto = isPhoto;
  decode.Error = error;
  decode.Block = std::move(block);
  decode.Done = true;
  decode.Finished.notify_all();
}

}  // namespace

void PrefetchPhoto(const ImageSource& source, const PhotoTarget& target) {
  auto decode = std::make_shared<Decode>();
  decode->Source = source;
  decode->Target = target;
  try {
    std::thread([decode] { Run(*decode); }).detach();
  } catch (const std::system_error&) {
    // No thread to be had: the entry decodes its photo as it starts.
    Kept().reset();
    return;
  }
  Kept() = std::move(decode);
}

bool TakePrefetchedPhoto(const ImageSource& source, const PhotoTarget& target, std::vector<std::uint8_t>* block,
                         PhotoError* error) {
  // Taken or not, the kept decode is used up.
  const std::shared_ptr<Decode> decode = std::move(Kept());
  if (!decode || !SameSource(decode->Source, source) || !SameTarget(decode->Target, target)) return false;
  std::unique_lock<std::mutex> hold(decode->Lock);
  decode->Finished.wait(hold, [&] { return decode->Done; });
  if (!decode->IsPhoto) return false;
  *block = std::move(decode->Block);
  *error = decode->Error;
  return true;
}

void PrefetchNextEntryPhoto() {
  // A list of one entry shows it until the end: nothing follows.
  if (TheImageList.Count <= 1) {
    ForgetPrefetchedPhoto();
    return;
  }
  // The next entry is read into the show's records as its start would
  // read it, and the current entry's records are put back.
  const ShowSettings current = TheShowSettings;
  const std::int16_t next = TheImageList.Current;
  ParseCurrentEntry();
  const bool image = !TheShowSettings.IsMovie;
  ImageSource source;
  PhotoTarget target;
  if (image) {
    source = ChooseImageSource();
    target = PhotoTargetOfShow();
  }
  TheShowSettings = current;
  TheImageList.Current = next;
  if (image && source.Size > 0) {
    PrefetchPhoto(source, target);
  } else {
    ForgetPrefetchedPhoto();
  }
}

void ForgetPrefetchedPhoto() { Kept().reset(); }
