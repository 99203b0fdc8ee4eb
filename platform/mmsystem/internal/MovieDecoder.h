// An AVI file read through FFmpeg: its video frames in order, as 32-bit
// 0x00RRGGBB pixels, and its sound as signed 16-bit samples. It knows
// nothing of windows or of time passing; the device asks it for what is due.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

struct AVFormatContext;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;
struct SwrContext;

namespace mmsystem_internal {

// TooLarge: the first frame has more than MAX_DECODED_PIXELS pixels.
enum class MovieOpenError { None, NotFound, NotAvi, Damaged, NoDecompressor, NoMemory, TooLarge };

class MovieDecoder {
 public:
  // Opens an AVI file and decodes its first frame (the current frame). A
  // file whose RIFF chunk runs past its end is damaged: a cut-off copy.
  static std::unique_ptr<MovieDecoder> Open(const std::string& path, MovieOpenError* error);
  ~MovieDecoder();
  MovieDecoder(const MovieDecoder&) = delete;
  MovieDecoder& operator=(const MovieDecoder&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  // The movie's length: what its header says, or once the last frame has
  // been decoded, the end of that frame when it lies later.
  std::int64_t LengthMs() const { return lengthMs_; }

  // The current frame's time from the movie's start.
  std::int64_t CurrentMs() const { return currentMs_; }
  // Decodes the frame after the current one without making it current;
  // false at the end of the video. NextMs() is then its time.
  bool PeekNext();
  // Whether the video ended at a frame of more than MAX_DECODED_PIXELS
  // pixels, which was refused before it was allocated; until Rewind.
  bool FrameRefused() const { return frameRefused_; }
  std::int64_t NextMs() const { return nextMs_; }
  // Makes the peeked frame the current one.
  void TakeNext();
  // Writes the current frame as Width() x Height() pixels, top row first.
  void ConvertCurrent(std::uint32_t* pixels);

  // Back to the first frame, which becomes current. False when the file
  // cannot be read again.
  bool Rewind();

  bool HasAudio() const { return audio_ != nullptr; }
  int AudioRate() const;
  int AudioChannels() const;  // 1 or 2
  using AudioSink = std::function<void(const std::int16_t* samples, std::size_t count)>;
  // Reads on until the sound up to untilMs has been read (or the video
  // read ahead would grow too long), so that the sound can be queued
  // before it is heard.
  void ReadAheadAudio(std::int64_t untilMs);
  // Hands the sound that starts before untilMs to sink, interleaved; with
  // no sink it is dropped.
  void DeliverAudio(std::int64_t untilMs, const AudioSink& sink);

 private:
  MovieDecoder() = default;
  MovieOpenError OpenStreams(const std::string& path);
  bool ReadPacket();
  bool DecodeInto(AVFrame* frame);
  std::int64_t FrameTimeMs(const AVFrame* frame, std::int64_t previousMs) const;
  void DecodeAudioPacket(AVPacket* packet, const AudioSink& sink);
  // Makes samples_ hold at least count samples of the output.
  bool MakeSampleRoom(int count);
  void DropQueues();

  AVFormatContext* format_ = nullptr;
  AVCodecContext* video_ = nullptr;
  AVCodecContext* audio_ = nullptr;
  SwsContext* scaler_ = nullptr;
  SwrContext* resampler_ = nullptr;
  AVFrame* current_ = nullptr;
  AVFrame* next_ = nullptr;
  AVFrame* audioFrame_ = nullptr;
  AVFrame* converted_ = nullptr;  // the current frame as 32-bit pixels, in FFmpeg's layout
  AVFrame* samples_ = nullptr;    // the output of the resampler

  AVPacket* packet_ = nullptr;
  std::deque<AVPacket*> videoPackets_;
  std::deque<AVPacket*> audioPackets_;
  int videoIndex_ = -1;
  int audioIndex_ = -1;
  int width_ = 0;
  int height_ = 0;
  std::int64_t headerLengthMs_ = 0;
  std::int64_t lengthMs_ = 0;
  std::int64_t frameMs_ = 0;
  std::int64_t currentMs_ = 0;
  std::int64_t nextMs_ = 0;
  std::int64_t audioReadMs_ = 0;  // the time of the last sound read from the file
  bool hasNext_ = false;
  bool demuxEnded_ = false;
  bool flushSent_ = false;
  bool videoEnded_ = false;
  bool frameRefused_ = false;
};

}  // namespace mmsystem_internal
