/*
 * Reads a movie file through FFmpeg and hands out its pictures one at a time and its sound as
 * 16-bit samples. ReadPacket is the one place that reads on in the file once it is open: it sorts
 * packets into a video and an audio queue, so looking for one kind may fill the other. DecodeInto
 * empties the video queue, and DeliverAudio the audio queue. Two frames are kept, the current one
 * and a decoded next one; PeekNext fills the second and TakeNext makes it current. Open decodes
 * the first frame, so a decoder it returns has a picture to convert.
 */
#include "internal/MovieDecoder.h"

#include "platform/ffmpeg/Ffmpeg.h"
#include "platform/ffmpeg/FrameBuffers.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <strings.h>
#include <unistd.h>

#include <sys/stat.h>

namespace mmsystem_internal {

namespace {

// Larger than any screen the program covers: a size beyond is a damaged header.
constexpr int MAX_SIDE = 4096;
// How far the video may be read ahead while looking for sound.
constexpr std::size_t MAX_VIDEO_AHEAD = 64;
constexpr AVRational MILLISECONDS{1, 1000};

// RIFF stores numbers with the lowest byte first: the bytes 10 02 00 00 (hex) give 0x210, which is
// 528.
std::uint32_t U32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Looks at the RIFF header before FFmpeg does: FFmpeg plays what it can
// of a cut-off file, but a cut-off copy is a damaged movie.
MovieOpenError CheckRiff(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return MovieOpenError::NotFound;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return MovieOpenError::NotFound;
  unsigned char header[12];
  const std::size_t got = std::fread(header, 1, sizeof header, file);
  std::fclose(file);
  // Bytes 0 to 3 name the RIFF format and bytes 8 to 11 the kind of content; the size lies between
  // them.
  if (got < sizeof header || std::memcmp(header, "RIFF", 4) != 0 || std::memcmp(header + 8, "AVI ", 4) != 0) {
    return MovieOpenError::NotAvi;
  }
  // The size field does not count the first 8 bytes. A field of 1000 needs a file of at least 1008
  // bytes, so one of 900 is damaged, while extra bytes at the end do no harm. The sum is made in
  // 64 bits so that a huge field cannot wrap.
  if (8 + static_cast<std::uint64_t>(U32(header + 4)) > static_cast<std::uint64_t>(info.st_size)) {
    return MovieOpenError::Damaged;
  }
  return MovieOpenError::None;
}

// A movie of today's containers, by the end of its name (any case): it is
// opened by what FFmpeg finds in it, not as an AVI file.
bool HasContainerName(const std::string& path) {
  for (const char* ending : {".mp4", ".mkv", ".webm", ".mov"}) {
    const std::size_t length = std::strlen(ending);
    // The length is compared first, or a short path would make the pointer start before the
    // string.
    if (path.size() >= length && ::strcasecmp(path.c_str() + path.size() - length, ending) == 0) return true;
  }
  return false;
}

// The same checks for such a movie: a file, and one FFmpeg opens as an
// MP4, MOV, Matroska or WebM file.
MovieOpenError CheckContainer(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return MovieOpenError::NotFound;
  // Only presence and read access are tested here; what the file contains is judged by
  // OpenStreams.
  if (::access(path.c_str(), R_OK) != 0) return MovieOpenError::NotFound;
  return MovieOpenError::None;
}

void QuietFfmpeg() {
  // The device reports its own errors; FFmpeg's notes would only clutter
  // standard error.
  static const bool quiet = [] {
    av_log_set_level(AV_LOG_QUIET);
    return true;
  }();
  (void)quiet;
}

// av_packet_free clears the loop's copy of the pointer, not the one in the queue, so the queue
// must be emptied afterwards.
void FreePackets(std::deque<AVPacket*>& packets) {
  for (AVPacket* p : packets) av_packet_free(&p);
  packets.clear();
}

}  // namespace

std::unique_ptr<MovieDecoder> MovieDecoder::Open(const std::string& path, MovieOpenError* error) {
  // Lets a caller that does not want the reason pass null, while the code below writes through
  // error without checking.
  MovieOpenError ignored;
  if (error == nullptr) error = &ignored;
  *error = HasContainerName(path) ? CheckContainer(path) : CheckRiff(path);
  if (*error != MovieOpenError::None) return nullptr;
  // Without FFmpeg no movie can be decoded: as for a compression that
  // cannot be played.
  if (!FfmpegAvailable(FfmpegUse::Movies)) {
    *error = MovieOpenError::NoDecompressor;
    return nullptr;
  }
  QuietFfmpeg();
  std::unique_ptr<MovieDecoder> decoder(new MovieDecoder);
  *error = decoder->OpenStreams(path);
  if (*error != MovieOpenError::None) return nullptr;
  return decoder;
}

// OpenStreams can fail at any step, so some of these may still be null; FFmpeg's free functions
// accept that.
MovieDecoder::~MovieDecoder() {
  DropQueues();
  av_packet_free(&packet_);
  av_frame_free(&current_);
  av_frame_free(&next_);
  av_frame_free(&audioFrame_);
  av_frame_free(&converted_);
  av_frame_free(&samples_);
  sws_freeContext(scaler_);
  swr_free(&resampler_);
  avcodec_free_context(&video_);
  avcodec_free_context(&audio_);
  avformat_close_input(&format_);
}

MovieOpenError MovieDecoder::OpenStreams(const std::string& path) {
  const bool container = HasContainerName(path);
  // A file that passed CheckRiff is read as AVI without guessing; for the other containers FFmpeg
  // finds the format itself.
  if (avformat_open_input(&format_, path.c_str(), container ? nullptr : av_find_input_format("avi"), nullptr) < 0) {
    return container ? MovieOpenError::NotAvi : MovieOpenError::Damaged;
  }
  if (container) {
    // FFmpeg's format name is a list separated by commas, such as "matroska,webm", hence the
    // search inside it.
    const std::string name = format_->iformat->name;
    if (name.find("mp4") == std::string::npos && name.find("matroska") == std::string::npos) {
      return MovieOpenError::NotAvi;
    }
  }
  if (avformat_find_stream_info(format_, nullptr) < 0) return MovieOpenError::Damaged;
  videoIndex_ = av_find_best_stream(format_, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (videoIndex_ < 0) return MovieOpenError::NotAvi;
  AVStream* stream = format_->streams[videoIndex_];
  const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
  if (codec == nullptr) return MovieOpenError::NoDecompressor;
  video_ = avcodec_alloc_context3(codec);
  if (video_ == nullptr) return MovieOpenError::NoMemory;
  if (avcodec_parameters_to_context(video_, stream->codecpar) < 0) return MovieOpenError::NoDecompressor;
  // One thread: a movie of the period is small, and the run stays
  // deterministic.
  video_->thread_count = 1;
  // Passes the address of frameRefused_, the flag by which this method and DecodeInto tell a frame
  // that is too large from one that is damaged.
  RefuseLargeFrames(video_, &frameRefused_);
  if (avcodec_open2(video_, codec, nullptr) < 0) return MovieOpenError::NoDecompressor;
  width_ = stream->codecpar->width;
  height_ = stream->codecpar->height;
  // The bounds also limit the picture buffers: 4096 x 4096 pixels of four bytes are 64 MiB.
  if (width_ <= 0 || height_ <= 0 || width_ > MAX_SIDE || height_ > MAX_SIDE) return MovieOpenError::Damaged;

  AVRational rate = stream->avg_frame_rate.num > 0 ? stream->avg_frame_rate : stream->r_frame_rate;
  if (rate.num <= 0 || rate.den <= 0) rate = AVRational{15, 1};
  // At 15 frames a second a frame lasts 67 ms, rounded. At least 1 ms is kept so that frame times
  // without timestamps still move forward.
  frameMs_ = std::max<std::int64_t>(1, av_rescale_q(1, av_inv_q(rate), MILLISECONDS));
  if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0) {
    headerLengthMs_ = av_rescale_q(stream->duration, stream->time_base, MILLISECONDS);
  } else if (format_->duration != AV_NOPTS_VALUE && format_->duration > 0) {
    // The container's duration is in microseconds, unlike the stream's, which has a time base of
    // its own.
    headerLengthMs_ = format_->duration / 1000;
  }
  lengthMs_ = headerLengthMs_;

  packet_ = av_packet_alloc();
  current_ = av_frame_alloc();
  next_ = av_frame_alloc();
  audioFrame_ = av_frame_alloc();
  converted_ = AllocateFrame(width_, height_, AV_PIX_FMT_BGR0);
  if (!packet_ || !current_ || !next_ || !audioFrame_ || !converted_) return MovieOpenError::NoMemory;

  audioIndex_ = av_find_best_stream(format_, AVMEDIA_TYPE_AUDIO, -1, videoIndex_, nullptr, 0);
  if (audioIndex_ >= 0) {
    AVStream* sound = format_->streams[audioIndex_];
    const AVCodec* audioCodec = avcodec_find_decoder(sound->codecpar->codec_id);
    audio_ = audioCodec ? avcodec_alloc_context3(audioCodec) : nullptr;
    bool ready = audio_ != nullptr && avcodec_parameters_to_context(audio_, sound->codecpar) >= 0 &&
                 avcodec_open2(audio_, audioCodec, nullptr) >= 0 && audio_->sample_rate > 0 &&
                 audio_->ch_layout.nb_channels > 0;
    if (ready) {
      AVChannelLayout in{};
      // Some files give only a number of channels. The resampler needs to know which they are, so
      // the usual layout for that number is assumed.
      if (audio_->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC) {
        av_channel_layout_default(&in, audio_->ch_layout.nb_channels);
      } else {
        av_channel_layout_copy(&in, &audio_->ch_layout);
      }
      AVChannelLayout out{};
      av_channel_layout_default(&out, AudioChannels());
      // The sample rate stays as it is; only the sample format and the channel layout are
      // converted.
      ready = swr_alloc_set_opts2(&resampler_, &out, AV_SAMPLE_FMT_S16, audio_->sample_rate, &in,
                                  audio_->sample_fmt, audio_->sample_rate, 0, nullptr) >= 0 &&
              swr_init(resampler_) >= 0;
      av_channel_layout_uninit(&in);
      av_channel_layout_uninit(&out);
    }
    // A movie whose sound cannot be decoded still plays, silently.
    if (!ready) {
      // Clearing all three makes the rest of the class treat the movie as one without sound.
      swr_free(&resampler_);
      avcodec_free_context(&audio_);
      audioIndex_ = -1;
    }
  }

  if (!DecodeInto(current_)) return frameRefused_ ? MovieOpenError::TooLarge : MovieOpenError::Damaged;
  currentMs_ = FrameTimeMs(current_, 0);
  return MovieOpenError::None;
}

int MovieDecoder::AudioRate() const { return audio_ ? audio_->sample_rate : 0; }

int MovieDecoder::AudioChannels() const {
  // More than two channels are mixed down to stereo by the resampler; mono stays mono.
  return audio_ ? std::min(audio_->ch_layout.nb_channels, 2) : 0;
}

// False means that the file has ended or cannot be read further. True does not promise a queued
// packet, as an unwanted one is dropped, so callers must look at their queue again.
bool MovieDecoder::ReadPacket() {
  if (demuxEnded_) return false;
  if (av_read_frame(format_, packet_) < 0) {
    demuxEnded_ = true;
    return false;
  }
  // An empty video chunk repeats the frame before it: the next frame's
  // time says when it changes, so the chunk itself is not needed.
  const bool wanted = packet_->size > 0 && (packet_->stream_index == videoIndex_ ||
                                            (audio_ != nullptr && packet_->stream_index == audioIndex_));
  AVPacket* kept = wanted ? av_packet_alloc() : nullptr;
  if (kept == nullptr) {
    av_packet_unref(packet_);
    return true;
  }
  // Moves the data without copying it and leaves packet_ blank for the next read.
  av_packet_move_ref(kept, packet_);
  if (kept->stream_index == videoIndex_) {
    videoPackets_.push_back(kept);
  } else {
    AVStream* sound = format_->streams[audioIndex_];
    if (kept->pts != AV_NOPTS_VALUE) {
      // The end of the newest sound packet tells ReadAheadAudio how far the sound has been read.
      audioReadMs_ = av_rescale_q(kept->pts + kept->duration, sound->time_base, MILLISECONDS);
    }
    audioPackets_.push_back(kept);
  }
  return true;
}

// Asks the decoder for a frame first and feeds it a packet only when it has none ready, because
// one packet need not yield exactly one frame.
bool MovieDecoder::DecodeInto(AVFrame* frame) {
  av_frame_unref(frame);
  for (;;) {
    const int received = avcodec_receive_frame(video_, frame);
    if (received == 0) return true;
    // A frame too large to decode ends the video there.
    if (received == AVERROR_EOF || frameRefused_) {
      videoEnded_ = true;
      return false;
    }
    // Anything but "send more" is a frame that did not decode: go on with
    // the next packet, as a player does with a damaged frame.
    if (videoPackets_.empty()) {
      if (ReadPacket()) continue;
      if (flushSent_) {
        videoEnded_ = true;
        return false;
      }
      // A null packet tells the decoder that the input is over. It then gives out the frames it
      // still holds back and reports the end, so this is sent once.
      avcodec_send_packet(video_, nullptr);
      flushSent_ = true;
      continue;
    }
    AVPacket* packet = videoPackets_.front();
    // The decoder is full: the packet stays at the front of the queue and is sent again after the
    // next receive.
    if (avcodec_send_packet(video_, packet) == AVERROR(EAGAIN)) continue;
    videoPackets_.pop_front();
    av_packet_free(&packet);
  }
}

// A frame without any timestamp is placed one frame length after the previous one. Otherwise the
// stream's start is subtracted, so that the movie begins at 0: with a time base of 1/15, timestamp
// 30 is at 2000 ms.
std::int64_t MovieDecoder::FrameTimeMs(const AVFrame* frame, std::int64_t previousMs) const {
  std::int64_t ts = frame->best_effort_timestamp;
  if (ts == AV_NOPTS_VALUE) ts = frame->pts;
  if (ts == AV_NOPTS_VALUE) return previousMs + frameMs_;
  const AVStream* stream = format_->streams[videoIndex_];
  if (stream->start_time != AV_NOPTS_VALUE) ts -= stream->start_time;
  return av_rescale_q(ts, stream->time_base, MILLISECONDS);
}

// May be called again and again: the decoded frame is kept until TakeNext, so nothing is skipped.
bool MovieDecoder::PeekNext() {
  if (hasNext_) return true;
  if (videoEnded_ || !DecodeInto(next_)) return false;
  // Time never runs backwards: after a frame at 200 ms, one stamped 180 counts as 200.
  nextMs_ = std::max(FrameTimeMs(next_, currentMs_), currentMs_);
  hasNext_ = true;
  // The header's length may be too short. A frame at 1000 ms that lasts 67 ms stretches a length
  // of 1000 to 1067.
  lengthMs_ = std::max(lengthMs_, nextMs_ + frameMs_);
  return true;
}

void MovieDecoder::TakeNext() {
  if (!hasNext_) return;
  // The two frames trade places, so no picture is copied and the old one is released for the next
  // decode.
  std::swap(current_, next_);
  av_frame_unref(next_);
  currentMs_ = nextMs_;
  hasNext_ = false;
}

// The caller's buffer must hold width times height pixels, as given by the movie's header.
void MovieDecoder::ConvertCurrent(std::uint32_t* pixels) {
  const auto format = static_cast<AVPixelFormat>(current_->format);
  if (current_->width > 0 && current_->height > 0 && format != AV_PIX_FMT_NONE) {
    // The scaler is made anew only when the frame's size or format changes. A frame of another
    // size is scaled to the movie's, so the output size stays fixed.
    scaler_ = sws_getCachedContext(scaler_, current_->width, current_->height, format, width_, height_,
                                   AV_PIX_FMT_BGR0, SWS_POINT, nullptr, nullptr, nullptr);
  }
  const std::size_t rowPixels = static_cast<std::size_t>(width_);
  if (scaler_ == nullptr || current_->width <= 0) {
    std::fill(pixels, pixels + rowPixels * static_cast<std::size_t>(height_), 0u);
    return;
  }
  // Converted into a frame of FFmpeg's layout, which its converters may
  // overrun as they do, then copied row by row.
  sws_scale(scaler_, current_->data, current_->linesize, 0, current_->height, converted_->data,
            converted_->linesize);
  // FFmpeg may pad its rows, so linesize can exceed width times four, while the caller's rows lie
  // close together.
  for (int y = 0; y < height_; ++y) {
    std::memcpy(pixels + rowPixels * static_cast<std::size_t>(y),
                converted_->data[0] + static_cast<std::ptrdiff_t>(y) * converted_->linesize[0],
                rowPixels * sizeof(std::uint32_t));
  }
}

bool MovieDecoder::MakeSampleRoom(int count) {
  // The buffer only grows, so most calls find it large enough. After a failure it is null, and the
  // next call tries again.
  if (samples_ != nullptr && samples_->nb_samples >= count) return true;
  av_frame_free(&samples_);
  samples_ = av_frame_alloc();
  if (samples_ == nullptr) return false;
  samples_->format = AV_SAMPLE_FMT_S16;
  samples_->nb_samples = count;
  av_channel_layout_default(&samples_->ch_layout, AudioChannels());
  if (av_frame_get_buffer(samples_, 0) < 0) {
    av_frame_free(&samples_);
    return false;
  }
  return true;
}

void MovieDecoder::DropQueues() {
  FreePackets(videoPackets_);
  FreePackets(audioPackets_);
}

// On false the decoder is left partly reset and should be replaced, as SeekToStart does by opening
// the file again.
bool MovieDecoder::Rewind() {
  DropQueues();
  hasNext_ = false;
  videoEnded_ = false;
  flushSent_ = false;
  demuxEnded_ = false;
  frameRefused_ = false;
  audioReadMs_ = 0;
  const AVStream* stream = format_->streams[videoIndex_];
  const std::int64_t start = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
  if (av_seek_frame(format_, videoIndex_, start, AVSEEK_FLAG_BACKWARD) < 0) return false;
  // A decoder that was told the input is over takes no packets until it is flushed.
  avcodec_flush_buffers(video_);
  if (audio_ != nullptr) {
    avcodec_flush_buffers(audio_);
    // Closing and starting the resampler again drops the samples it still held from the old
    // position.
    swr_close(resampler_);
    if (swr_init(resampler_) < 0) return false;
  }
  if (!DecodeInto(current_)) return false;
  currentMs_ = FrameTimeMs(current_, 0);
  return true;
}

void MovieDecoder::ReadAheadAudio(std::int64_t untilMs) {
  // The limit on waiting video packets stops the search in a file whose sound lies far behind its
  // pictures, or whose sound has no timestamps to measure by.
  while (audio_ != nullptr && !demuxEnded_ && audioReadMs_ < untilMs && videoPackets_.size() < MAX_VIDEO_AHEAD) {
    ReadPacket();
  }
}

void MovieDecoder::DeliverAudio(std::int64_t untilMs, const AudioSink& sink) {
  if (audio_ == nullptr) return;
  const AVStream* sound = format_->streams[audioIndex_];
  while (!audioPackets_.empty()) {
    AVPacket* packet = audioPackets_.front();
    // The start of a packet decides: with a limit of 1250 ms, one that starts at 1240 is delivered
    // whole and one at 1250 waits. A packet without a timestamp goes out at once.
    if (packet->pts != AV_NOPTS_VALUE && av_rescale_q(packet->pts, sound->time_base, MILLISECONDS) >= untilMs) {
      break;
    }
    audioPackets_.pop_front();
    if (sink) DecodeAudioPacket(packet, sink);
    av_packet_free(&packet);
  }
}

void MovieDecoder::DecodeAudioPacket(AVPacket* packet, const AudioSink& sink) {
  if (avcodec_send_packet(audio_, packet) < 0) return;
  const int channels = AudioChannels();
  while (avcodec_receive_frame(audio_, audioFrame_) == 0) {
    // An upper bound that includes samples the resampler still holds, so it can be more than the
    // frame brings.
    const int room = swr_get_out_samples(resampler_, audioFrame_->nb_samples);
    // The samples go into a frame of FFmpeg's own layout, as for a picture.
    if (room > 0 && MakeSampleRoom(room)) {
      const int made = swr_convert(resampler_, samples_->data, room,
                                   const_cast<const std::uint8_t**>(audioFrame_->extended_data),
                                   audioFrame_->nb_samples);
      if (made > 0) {
        // swr_convert counts samples per channel, the sink counts single values: 1024 stereo
        // samples are passed as 2048. The buffer is used again for the next frame, so the sink
        // must be done with it when it returns.
        sink(reinterpret_cast<const std::int16_t*>(samples_->data[0]),
             static_cast<std::size_t>(made) * static_cast<std::size_t>(channels));
      }
    }
    av_frame_unref(audioFrame_);
  }
}

}  // namespace mmsystem_internal
