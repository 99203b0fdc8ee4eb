/*
 * Plays one AVI movie into a window of its own, paced by the platform clock. Open builds the
 * decoder, an off-screen bitmap and the window; after that the window's timer drives Advance,
 * which takes the frames that are due, feeds the sound and sets the timer again. Every picture
 * passes through that bitmap: ShowCurrent fills it from the decoder, and Draw copies it to the
 * window, for a new frame as for WM_PAINT. Window messages reach a device through DeviceOfWindow,
 * so they find none before the device is in the table of open devices or after its window is
 * forgotten.
 */
#include "internal/AviDevice.h"

#include "platform/backend/Backend.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Blit.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Objects.h"
#include "platform/kernel/Clock.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/Paint.h"
#include "platform/user/Timers.h"
#include "platform/user/Window.h"
#include "platform/user/WindowDC.h"

#include <algorithm>
#include <new>

namespace mmsystem_internal {

namespace {

constexpr const char* WINDOW_CLASS = "MovieWindow";
constexpr UINT FRAME_TIMER = 1;
// Sound is queued this far ahead of the picture, so that the output never
// runs dry between two frames.
constexpr std::int64_t SOUND_LEAD_MS = 250;

// The device may be null while the window is being created or closed. BeginPaint and EndPaint run
// even then, so that the window's invalid area is cleared.
LRESULT MovieWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  AviDevice* device = DeviceOfWindow(window);
  switch (message) {
    case WM_TIMER:
      if (device != nullptr && wParam == FRAME_TIMER) device->OnTimer();
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window, &paint);
      if (device != nullptr && dc != nullptr) device->Draw(dc);
      EndPaint(window, &paint);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;  // the frame covers the whole window
    case WM_DESTROY:
      if (device != nullptr) device->OnWindowGone();
      return 0;
    default:
      return DefWindowProc(window, message, wParam, lParam);
  }
}

// The class is shared by all movie windows, so a second open finds it registered and stops here.
bool RegisterMovieWindow() {
  if (GetClassInfo(nullptr, WINDOW_CLASS, nullptr)) return true;
  // No cursor and no background: the pointer stays what the window below
  // made it, and the frame paints every pixel.
  WNDCLASS windowClass;
  windowClass.lpfnWndProc = MovieWindowProc;
  windowClass.lpszClassName = WINDOW_CLASS;
  return RegisterClass(windowClass) != FALSE;
}

MCIERROR ErrorOf(MovieOpenError error) {
  switch (error) {
    case MovieOpenError::None: return 0;
    case MovieOpenError::NotFound: return MCIERR_FILE_NOT_FOUND;
    case MovieOpenError::NotAvi: return MCIERR_INVALID_FILE;
    case MovieOpenError::Damaged: return MCIERR_AVI_DAMAGED;
    case MovieOpenError::NoDecompressor: return MCIERR_AVI_NO_DECOMPRESSOR;
    case MovieOpenError::NoMemory: return MCIERR_OUT_OF_MEMORY;
    case MovieOpenError::TooLarge: return MCIERR_AVI_TOO_LARGE;
  }
  return MCIERR_AVI_DAMAGED;
}

}  // namespace

// On any failure *device stays untouched, and the destructor of the half-built device releases
// what was made so far.
MCIERROR AviDevice::Open(MCIDEVICEID id, const std::string& path, HWND parent, DWORD style, int zoom,
                         std::unique_ptr<AviDevice>* device) {
  MovieOpenError error = MovieOpenError::None;
  std::unique_ptr<MovieDecoder> decoder = MovieDecoder::Open(path, &error);
  if (!decoder) return ErrorOf(error);
  std::unique_ptr<AviDevice> made(new AviDevice);
  made->id_ = id;
  made->path_ = path;
  made->zoom_ = zoom;
  made->decoder_ = std::move(decoder);
  const int width = made->decoder_->Width();
  const int height = made->decoder_->Height();
  try {
    made->pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  } catch (const std::bad_alloc&) {
    return MCIERR_OUT_OF_MEMORY;
  }
  made->frameDC_ = CreateCompatibleDC(nullptr);
  made->frameBitmap_ = CreateCompatibleBitmap(nullptr, width, height);
  if (made->frameDC_ == nullptr || made->frameBitmap_ == nullptr) return MCIERR_OUT_OF_MEMORY;
  made->oldBitmap_ = SelectObject(made->frameDC_, made->frameBitmap_);
  // There is no window yet, so this only fills the bitmap that the first WM_PAINT will copy.
  made->ShowCurrent();
  if (!RegisterMovieWindow()) return MCIERR_AVI_NO_WINDOW;
  // With a 320 x 240 movie and zoom 2 the window is 640 x 480. The device identifier doubles as
  // the child id.
  made->window_ = CreateWindow(WINDOW_CLASS, "", style, 0, 0, width * zoom, height * zoom, parent, id,
                               nullptr, nullptr);
  if (made->window_ == nullptr) return MCIERR_AVI_NO_WINDOW;
  // The first frame shows as soon as the window is painted.
  InvalidateRect(made->window_, nullptr, FALSE);
  *device = std::move(made);
  return 0;
}

AviDevice::~AviDevice() {
  StopSound();
  if (window_ != nullptr) {
    // Forget the window first: its last messages find no device.
    HWND window = window_;
    window_ = nullptr;
    DestroyWindow(window);
  }
  if (frameDC_ != nullptr) {
    // A bitmap must not be deleted while a DC holds it, so the old one is selected back first.
    if (oldBitmap_ != nullptr) SelectObject(frameDC_, oldBitmap_);
    DeleteDC(frameDC_);
  }
  if (frameBitmap_ != nullptr) DeleteObject(frameBitmap_);
}

RECT AviDevice::SourceRect() const { return RECT{0, 0, decoder_->Width(), decoder_->Height()}; }

RECT AviDevice::DestinationRect() const {
  return RECT{0, 0, decoder_->Width() * zoom_, decoder_->Height() * zoom_};
}

MCIERROR AviDevice::SeekToStart() {
  if (playing_) Stop(MCI_NOTIFY_ABORTED);
  if (!decoder_->Rewind()) {
    // A file FFmpeg cannot seek in is read again from its start.
    MovieOpenError error = MovieOpenError::None;
    std::unique_ptr<MovieDecoder> again = MovieDecoder::Open(path_, &error);
    // If the second open fails too, the old decoder stays in place and the caller gets the error.
    if (!again) return ErrorOf(error == MovieOpenError::None ? MovieOpenError::Damaged : error);
    decoder_ = std::move(again);
  }
  atEnd_ = false;
  ShowCurrent();
  return 0;
}

// Takes every remaining frame in turn, since a compressed frame may build on those before it. The
// last one stays as the current picture.
MCIERROR AviDevice::SeekToEnd() {
  if (playing_) Stop(MCI_NOTIFY_ABORTED);
  while (decoder_->PeekNext()) decoder_->TakeNext();
  atEnd_ = true;
  ShowCurrent();
  return 0;
}

// Playing while a play is running does not restart it: the old callback hears that it was
// superseded, and the same run goes on for the new one.
MCIERROR AviDevice::Play(HWND notify) {
  if (playing_ && notify_ != nullptr) PostMessage(notify_, MM_MCINOTIFY, MCI_NOTIFY_SUPERSEDED, id_);
  if (window_ == nullptr) return MCIERR_AVI_NO_WINDOW;
  notify_ = notify;
  if (!playing_) {
    playing_ = true;
    playStartClock_ = PlatformClock().Now();
    // After the end was reached the play starts at the movie's full length, so Advance finishes it
    // at once and the callback still gets its notification.
    playStartMs_ = atEnd_ ? decoder_->LengthMs() : decoder_->CurrentMs();
    if (!soundOpen_ && decoder_->HasAudio()) {
      soundOpen_ = PlatformBackend().OpenAudio(decoder_->AudioRate(), decoder_->AudioChannels());
    }
  }
  Advance();
  return 0;
}

// Does nothing when no play is running, so a callback hears of each play's end once.
void AviDevice::Stop(WPARAM how) {
  if (!playing_) return;
  playing_ = false;
  if (window_ != nullptr) KillTimer(window_, FRAME_TIMER);
  StopSound();
  if (notify_ != nullptr) PostMessage(notify_, MM_MCINOTIFY, how, id_);
  notify_ = nullptr;
}

void AviDevice::OnTimer() {
  // A timer message already on its way when the play stopped is ignored here.
  if (playing_) Advance();
}

void AviDevice::Draw(HDC dc) {
  const int width = decoder_->Width();
  const int height = decoder_->Height();
  if (zoom_ == 1) {
    BitBlt(dc, 0, 0, width, height, frameDC_, 0, 0, SRCCOPY);
  } else {
    StretchBlt(dc, 0, 0, width * zoom_, height * zoom_, frameDC_, 0, 0, width, height, SRCCOPY);
  }
}

void AviDevice::OnWindowGone() {
  // Nothing is left to draw into: the play ends without a word.
  window_ = nullptr;
  playing_ = false;
  notify_ = nullptr;
  StopSound();
}

// Position in the movie: a play begun at 2000 ms whose clock has since run 500 ms is at 2500.
std::int64_t AviDevice::MediaNow() const {
  return playStartMs_ + static_cast<std::int64_t>(PlatformClock().Now() - playStartClock_);
}

// Shows the last frame that is due, then sleeps until the next one is, or
// ends the play when the movie's length has passed, or as a failure at a
// frame too large to decode.
void AviDevice::Advance() {
  const std::int64_t now = MediaNow();
  bool changed = false;
  // Late frames are decoded but not shown. With frames at 100, 200 and 300 ms and now at 250, the
  // first two are taken, the second is drawn, and the timer is set for 50 ms.
  while (decoder_->PeekNext() && decoder_->NextMs() <= now) {
    decoder_->TakeNext();
    changed = true;
  }
  if (changed) ShowCurrent();
  FeedSound(now);
  if (window_ == nullptr) return;
  const bool more = decoder_->PeekNext();
  if (!more && decoder_->FrameRefused()) {
    Stop(MCI_NOTIFY_FAILURE);
    return;
  }
  // After the last frame the movie's length is the next due time, so that frame stays up for its
  // full duration.
  const std::int64_t due = more ? decoder_->NextMs() : decoder_->LengthMs();
  if (!more && now >= due) {
    Finish();
    return;
  }
  SetTimer(window_, FRAME_TIMER, static_cast<UINT>(std::max<std::int64_t>(1, due - now)), nullptr);
}

// The bitmap is renewed even when the window is hidden, so that a later WM_PAINT shows the right
// frame.
void AviDevice::ShowCurrent() {
  decoder_->ConvertCurrent(pixels_.data());
  SetBitmapBits(frameBitmap_, static_cast<DWORD>(pixels_.size() * sizeof(std::uint32_t)), pixels_.data());
  if (window_ == nullptr || !IsWindowVisible(window_)) return;
  HDC dc = GetDC(window_);
  if (dc == nullptr) return;
  Draw(dc);
  ReleaseDC(window_, dc);
}

void AviDevice::Finish() {
  playing_ = false;
  atEnd_ = true;
  KillTimer(window_, FRAME_TIMER);
  // The sound queued so far plays out; the output closes with the device.
  if (notify_ != nullptr) PostMessage(notify_, MM_MCINOTIFY, MCI_NOTIFY_SUCCESSFUL, id_);
  notify_ = nullptr;
}

void AviDevice::FeedSound(std::int64_t mediaMs) {
  if (!soundOpen_) {
    // Without an output the packets that are due are thrown away, or they would pile up in the
    // decoder's queue.
    decoder_->DeliverAudio(mediaMs, nullptr);
    return;
  }
  // At 1000 ms this reads on until sound up to 1250 ms is queued, and the next call hands over the
  // packets that start before then.
  decoder_->ReadAheadAudio(mediaMs + SOUND_LEAD_MS);
  Backend& backend = PlatformBackend();
  decoder_->DeliverAudio(mediaMs + SOUND_LEAD_MS,
                         [&backend](const std::int16_t* samples, std::size_t count) { backend.QueueAudio(samples, count); });
}

void AviDevice::StopSound() {
  if (!soundOpen_) return;
  PlatformBackend().CloseAudio();
  soundOpen_ = false;
}

}  // namespace mmsystem_internal
