// One open "avivideo" device: the movie's decoder, its playback window
// and the frame shown there, and the play in progress. A play draws each
// frame when the platform clock reaches its time, woken by a timer of the
// playback window, so it runs the same on the virtual clock and never spins.
#pragma once

#include "platform/mmsystem/Mci.h"
#include "internal/MovieDecoder.h"

#include <memory>
#include <string>
#include <vector>

namespace mmsystem_internal {

class AviDevice {
 public:
  // Opens path and makes the playback window (style, child of parent when
  // there is one) at the movie's size times zoom. 0 or the MCI error.
  static MCIERROR Open(MCIDEVICEID id, const std::string& path, HWND parent, DWORD style, int zoom,
                       std::unique_ptr<AviDevice>* device);
  // Destroys the window; a pending notification is dropped.
  ~AviDevice();
  AviDevice(const AviDevice&) = delete;
  AviDevice& operator=(const AviDevice&) = delete;

  MCIDEVICEID Id() const { return id_; }
  HWND Window() const { return window_; }
  RECT SourceRect() const;
  RECT DestinationRect() const;

  MCIERROR SeekToStart();
  MCIERROR SeekToEnd();
  // Plays from the current frame to the end; notify (may be null) hears
  // of the end. A play already running is superseded.
  MCIERROR Play(HWND notify);
  // Ends a play, telling its notify window how it ended.
  void Stop(WPARAM how);

  // From the playback window.
  void OnTimer();
  void Draw(HDC dc);
  void OnWindowGone();

 private:
  AviDevice() = default;
  std::int64_t MediaNow() const;
  void Advance();
  void ShowCurrent();
  void Finish();
  void FeedSound(std::int64_t mediaMs);
  void StopSound();

  MCIDEVICEID id_ = 0;
  std::string path_;
  std::unique_ptr<MovieDecoder> decoder_;
  int zoom_ = 1;
  HWND window_ = nullptr;
  HDC frameDC_ = nullptr;
  HBITMAP frameBitmap_ = nullptr;
  HBITMAP oldBitmap_ = nullptr;
  std::vector<std::uint32_t> pixels_;
  bool playing_ = false;
  bool atEnd_ = false;
  HWND notify_ = nullptr;
  std::uint64_t playStartClock_ = 0;
  std::int64_t playStartMs_ = 0;
  bool soundOpen_ = false;
};

// The device whose playback window is window, or null.
AviDevice* DeviceOfWindow(HWND window);

}  // namespace mmsystem_internal
