#include "photo/PhotoDecoder.h"

#include "photo/JpegPlanes.h"
#include "photo/PhotoFormat.h"
#include "photo/PhotoGeometry.h"
#include "photo/YuvRows.h"
#include "platform/ffmpeg/Ffmpeg.h"
#include "platform/ffmpeg/FrameBuffers.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <optional>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
#include <libavutil/log.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

namespace {

constexpr std::size_t INFO_HEADER_SIZE = 40;
// A JPEG is read at a half, a quarter or an eighth, by libjpeg or by
// libavcodec's decoder alike.
constexpr int MAX_LOWRES = 3;

AVCodecID CodecOf(PhotoFormat format) {
  switch (format) {
    case PhotoFormat::Jpeg:
      return AV_CODEC_ID_MJPEG;
    case PhotoFormat::Png:
      return AV_CODEC_ID_PNG;
    case PhotoFormat::Gif:
      return AV_CODEC_ID_GIF;
    case PhotoFormat::Webp:
      return AV_CODEC_ID_WEBP;
    case PhotoFormat::Tiff:
      return AV_CODEC_ID_TIFF;
    case PhotoFormat::None:
      break;
  }
  return AV_CODEC_ID_NONE;
}

void QuietFfmpeg() {
  // A damaged photo is reported as not found; FFmpeg's notes on it would
  // only clutter standard error.
  static const bool quiet = [] {
    av_log_set_level(AV_LOG_QUIET);
    return true;
  }();
  (void)quiet;
}

struct Decoded {
  AVCodecContext* Context = nullptr;
  AVPacket* Packet = nullptr;
  AVFrame* Frame = nullptr;
  bool Refused = false;  // the picture has more than MAX_DECODED_PIXELS
  ~Decoded() {
    av_frame_free(&Frame);
    av_packet_free(&Packet);
    avcodec_free_context(&Context);
  }
};

// Decodes the whole file as one packet (each of these decoders takes a
// whole file; a GIF gives its first frame) at the given reduction.
PhotoError DecodeFrame(AVCodecID id, const std::uint8_t* data, std::size_t size, int lowres, Decoded* out) {
  const AVCodec* codec = avcodec_find_decoder(id);
  if (codec == nullptr) return PhotoError::Damaged;
  out->Context = avcodec_alloc_context3(codec);
  out->Packet = av_packet_alloc();
  out->Frame = av_frame_alloc();
  if (out->Context == nullptr || out->Packet == nullptr || out->Frame == nullptr) return PhotoError::NoMemory;
  RefuseLargeFrames(out->Context, &out->Refused);
  out->Context->thread_count = 1;
  out->Context->lowres = lowres;
  if (avcodec_open2(out->Context, codec, nullptr) < 0) return PhotoError::Damaged;
  if (size > static_cast<std::size_t>(INT32_MAX) - AV_INPUT_BUFFER_PADDING_SIZE) return PhotoError::TooLarge;
  if (av_new_packet(out->Packet, static_cast<int>(size)) < 0) return PhotoError::NoMemory;
  std::memcpy(out->Packet->data, data, size);
  int got = avcodec_send_packet(out->Context, out->Packet);
  if (got >= 0) got = avcodec_receive_frame(out->Context, out->Frame);
  if (got == AVERROR(EAGAIN)) {
    avcodec_send_packet(out->Context, nullptr);
    got = avcodec_receive_frame(out->Context, out->Frame);
  }
  if (got < 0) return out->Refused ? PhotoError::TooLarge : PhotoError::Damaged;
  // A frame the decoder marks as damaged (a cut-off file, say) is refused.
  if ((out->Frame->flags & AV_FRAME_FLAG_CORRUPT) != 0 || out->Frame->decode_error_flags != 0) {
    return PhotoError::Damaged;
  }
  if (out->Frame->width <= 0 || out->Frame->height <= 0 || out->Frame->format == AV_PIX_FMT_NONE) {
    return PhotoError::Damaged;
  }
  return PhotoError::None;
}

// The largest JPEG reduction whose picture is still no smaller than the
// size it is scaled to (width x height, as stored).
int LowresFor(int width, int height, int storedWidth, int storedHeight) {
  for (int lowres = MAX_LOWRES; lowres > 0; --lowres) {
    const int reduced = (1 << lowres) - 1;
    if (((width + reduced) >> lowres) >= storedWidth && ((height + reduced) >> lowres) >= storedHeight) {
      return lowres;
    }
  }
  return 0;
}

struct FreeFrame {
  void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};

std::uint8_t Over(std::uint32_t colour, std::uint32_t back, std::uint32_t alpha) {
  return static_cast<std::uint8_t>((colour * alpha + back * (255 - alpha) + 127) / 255);
}

void PutU32(std::uint8_t* at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Where the scaled picture's pixel (x, y) lands among the block's rows,
// turned upright and counted from the bottom row.
std::ptrdiff_t BlockOffset(int orientation, int storedWidth, int storedHeight, int x, int y, int height,
                           std::size_t stride) {
  int ux = 0;
  int uy = 0;
  OrientPoint(orientation, storedWidth, storedHeight, x, y, &ux, &uy);
  return static_cast<std::ptrdiff_t>(static_cast<std::size_t>(height - 1 - uy) * stride) + 3 * ux;
}

// Whether pixels of the decoded format can be transparent: an alpha
// channel, or a palette (whose entries may carry alpha, as a GIF's do).
bool MayBeTransparent(int format) {
  const AVPixFmtDescriptor* descriptor = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(format));
  return descriptor == nullptr || (descriptor->flags & (AV_PIX_FMT_FLAG_ALPHA | AV_PIX_FMT_FLAG_PAL)) != 0;
}

// One row of the scaled picture into the block: turned upright, a row
// runs along a row or a column of the block, so its pixels lie a fixed
// step apart. A picture that cannot be transparent is scaled to BGR, whose
// rows are copied as they are (a row of an upright picture at once); one
// that can is scaled to BGRA, an opaque pixel copied as it is (laying it
// on the background would give the same bytes) and only the others mixed.
void CopyRow(const std::uint8_t* source, int count, bool withAlpha, std::uint8_t* rows, std::ptrdiff_t start,
             std::ptrdiff_t step, const PhotoTarget& target) {
  if (!withAlpha) {
    if (step == 3) {
      std::memcpy(rows + start, source, static_cast<std::size_t>(count) * 3);
      return;
    }
    for (int x = 0; x < count; ++x, source += 3) std::memcpy(rows + start + x * step, source, 3);
    return;
  }
  for (int x = 0; x < count; ++x, source += 4) {
    std::uint8_t* to = rows + start + x * step;
    const std::uint32_t alpha = source[3];
    if (alpha == 255) {
      to[0] = source[0];
      to[1] = source[1];
      to[2] = source[2];
    } else {
      to[0] = Over(source[0], target.BackBlue, alpha);
      to[1] = Over(source[1], target.BackGreen, alpha);
      to[2] = Over(source[2], target.BackRed, alpha);
    }
  }
}

// The picture's fit, as stored (not yet turned upright): the fit is of
// the picture's true size (a reduced JPEG's rounding plays no part),
// upright, never larger than the picture decoded. Refuses what decodes to
// more than MAX_DECODED_PIXELS: a reduced picture's sides are rounded up,
// so the smallest picture that reduces to this one is measured.
PhotoError StoredSize(int width, int height, int lowres, int jpegWidth, int jpegHeight, bool swaps,
                      const PhotoTarget& target, int* storedWidth, int* storedHeight) {
  const std::int64_t fullPixels = ((static_cast<std::int64_t>(width - 1) << lowres) + 1) *
                                  ((static_cast<std::int64_t>(height - 1) << lowres) + 1);
  if (fullPixels > MAX_DECODED_PIXELS) return PhotoError::TooLarge;
  const int fullWidth = jpegWidth > 0 ? jpegWidth : width;
  const int fullHeight = jpegHeight > 0 ? jpegHeight : height;
  const FitSize fit = swaps ? FitPicture(fullHeight, fullWidth, target.ScreenWidth, target.ScreenHeight,
                                         target.MaxPixels)
                            : FitPicture(fullWidth, fullHeight, target.ScreenWidth, target.ScreenHeight,
                                         target.MaxPixels);
  *storedWidth = std::min(swaps ? fit.Height : fit.Width, width);
  *storedHeight = std::min(swaps ? fit.Width : fit.Height, height);
  return *storedWidth > 0 && *storedHeight > 0 ? PhotoError::None : PhotoError::Damaged;
}

// Fits a decoded picture into the block, its rows handed on top to bottom
// in bands (a JPEG's as libjpeg reads them, FFmpeg's frame in one). YCbCr
// planes are fitted alone (unless they fit as they are) and turned into
// BGR rows here; anything else the scaler fits and turns into BGR, or BGRA
// when it may be transparent. What is scaled goes into a frame of FFmpeg's
// layout, which its converters may overrun as they do; a YCbCr picture
// that fits as it is goes row by row straight into the block.
class PictureFitter {
 public:
  PictureFitter(std::vector<std::uint8_t>* block, int orientation, const PhotoTarget& target)
      : block_(block), orientation_(orientation), target_(target) {}
  ~PictureFitter() { sws_freeContext(scaler_); }
  PictureFitter(const PictureFitter&) = delete;
  PictureFitter& operator=(const PictureFitter&) = delete;

  PhotoError Begin(int width, int height, int format, int storedWidth, int storedHeight) {
    storedWidth_ = storedWidth;
    storedHeight_ = storedHeight;
    alpha_ = MayBeTransparent(format);
    yuv_ = alpha_ ? std::nullopt : YuvLayoutOf(format);
    if (yuv_ && storedWidth == width && storedHeight == height) return StartBlock();
    const AVPixelFormat scaledFormat = yuv_    ? static_cast<AVPixelFormat>(YuvFitFormatOf(format))
                                       : alpha_ ? AV_PIX_FMT_BGRA
                                                : AV_PIX_FMT_BGR24;
    if (yuv_) yuv_ = YuvLayoutOf(scaledFormat);
    scaler_ = sws_getContext(width, height, static_cast<AVPixelFormat>(format), storedWidth, storedHeight,
                             scaledFormat, SWS_AREA, nullptr, nullptr, nullptr);
    if (scaler_ == nullptr) return PhotoError::Damaged;
    scaled_.reset(AllocateFrame(storedWidth, storedHeight, scaledFormat));
    return scaled_ ? PhotoError::None : PhotoError::NoMemory;
  }

  // Rows first to first + count - 1, each plane's from data (those of a
  // chroma plane halved down start at row first / 2).
  void Band(const std::uint8_t* const data[], const int linesize[], int first, int count) {
    if (scaler_ != nullptr) {
      scaledRows_ += sws_scale(scaler_, data, linesize, first, count, scaled_->data, scaled_->linesize);
      return;
    }
    for (int y = first; y < first + count; ++y) {
      const int chroma = (y >> yuv_->ChromaShiftY) - (first >> yuv_->ChromaShiftY);
      PlaceYuvRow(y, data[0] + static_cast<std::ptrdiff_t>(y - first) * linesize[0],
                  data[1] + static_cast<std::ptrdiff_t>(chroma) * linesize[1],
                  data[2] + static_cast<std::ptrdiff_t>(chroma) * linesize[2]);
    }
  }

  // Once every row was handed on: the scaled rows into the block.
  PhotoError Finish() {
    if (scaler_ == nullptr) return PhotoError::None;
    if (scaledRows_ != storedHeight_) return PhotoError::Damaged;
    const PhotoError error = StartBlock();
    if (error != PhotoError::None) return error;
    for (int y = 0; y < storedHeight_; ++y) {
      const auto rowOf = [&](int plane) {
        return scaled_->data[plane] + static_cast<std::ptrdiff_t>(y) * scaled_->linesize[plane];
      };
      if (yuv_) {
        PlaceYuvRow(y, rowOf(0), rowOf(1), rowOf(2));
      } else {
        CopyRow(rowOf(0), storedWidth_, alpha_, rows_, Offset(y), step_, target_);
      }
    }
    return PhotoError::None;
  }

 private:
  // Sizes the block for the upright picture and writes its header.
  PhotoError StartBlock() {
    const int width = Swaps() ? storedHeight_ : storedWidth_;
    blockHeight_ = Swaps() ? storedWidth_ : storedHeight_;
    stride_ = (static_cast<std::size_t>(width) * 3 + 3) & ~static_cast<std::size_t>(3);
    try {
      block_->assign(INFO_HEADER_SIZE + stride_ * static_cast<std::size_t>(blockHeight_), 0);
      // All a row's turning into BGR needs, had now: it runs between
      // libjpeg's calls, where nothing may throw.
      if (yuv_) {
        row_.resize(static_cast<std::size_t>(storedWidth_) * 3);
        widened_.resize(4 * ((static_cast<std::size_t>(storedWidth_) + 1) / 2));
      }
    } catch (const std::bad_alloc&) {
      block_->clear();
      return PhotoError::NoMemory;
    }
    std::uint8_t* header = block_->data();
    PutU32(header, INFO_HEADER_SIZE);
    PutU32(header + 4, static_cast<std::uint32_t>(width));
    PutU32(header + 8, static_cast<std::uint32_t>(blockHeight_));  // positive: the rows go bottom-up
    header[12] = 1;                                                 // planes
    header[14] = 24;                                                // bits per pixel, no compression
    PutU32(header + 20, static_cast<std::uint32_t>(stride_ * static_cast<std::size_t>(blockHeight_)));
    rows_ = header + INFO_HEADER_SIZE;
    step_ = storedWidth_ > 1 ? BlockOffset(orientation_, storedWidth_, storedHeight_, 1, 0, blockHeight_, stride_) -
                                   Offset(0)
                             : 0;
    return PhotoError::None;
  }

  bool Swaps() const { return OrientationSwapsSides(orientation_); }
  std::ptrdiff_t Offset(int y) const {
    return BlockOffset(orientation_, storedWidth_, storedHeight_, 0, y, blockHeight_, stride_);
  }

  // A YCbCr row goes straight to its place when it runs along a row of the
  // block; otherwise it is turned into BGR here first.
  void PlaceYuvRow(int y, const std::uint8_t* luma, const std::uint8_t* cb, const std::uint8_t* cr) {
    std::uint8_t* to = step_ == 3 ? rows_ + Offset(y) : row_.data();
    YuvRowToBgr(luma, cb, cr, storedWidth_, *yuv_, to, widened_);
    if (step_ != 3) CopyRow(row_.data(), storedWidth_, false, rows_, Offset(y), step_, target_);
  }

  std::vector<std::uint8_t>* block_;
  const int orientation_;
  const PhotoTarget& target_;
  int storedWidth_ = 0;
  int storedHeight_ = 0;
  bool alpha_ = false;
  std::optional<YuvLayout> yuv_;
  SwsContext* scaler_ = nullptr;
  std::unique_ptr<AVFrame, FreeFrame> scaled_;
  int scaledRows_ = 0;
  std::uint8_t* rows_ = nullptr;
  std::size_t stride_ = 0;
  int blockHeight_ = 0;
  std::ptrdiff_t step_ = 0;
  std::vector<std::uint8_t> row_;
  std::vector<std::uint8_t> widened_;
};

}  // namespace

PhotoError DecodePhoto(const std::uint8_t* data, std::size_t size, const PhotoTarget& target,
                       std::vector<std::uint8_t>* block) {
  block->clear();
  const PhotoFormat format = SniffPhoto(data, size);
  if (format == PhotoFormat::None) return PhotoError::NotAPhoto;
  // Without FFmpeg's scaling no photo can be shown: refused as a damaged
  // one. Its decoders are opened only for what libjpeg does not read.
  if (!FfmpegAvailable(FfmpegUse::Scaling)) return PhotoError::Damaged;
  QuietFfmpeg();
  const int orientation = ReadOrientation(format, data, size);
  const bool swaps = OrientationSwapsSides(orientation);

  // A JPEG's size is known before decoding: too large is refused at once,
  // and a large one is decoded at a fraction of its size.
  int lowres = 0;
  int jpegWidth = 0;
  int jpegHeight = 0;
  if (format == PhotoFormat::Jpeg && ReadJpegSize(data, size, &jpegWidth, &jpegHeight)) {
    if (static_cast<std::int64_t>(jpegWidth) * jpegHeight > MAX_DECODED_PIXELS) return PhotoError::TooLarge;
    const FitSize fit = swaps ? FitPicture(jpegHeight, jpegWidth, target.ScreenWidth, target.ScreenHeight,
                                           target.MaxPixels)
                              : FitPicture(jpegWidth, jpegHeight, target.ScreenWidth, target.ScreenHeight,
                                           target.MaxPixels);
    const int storedWidth = swaps ? fit.Height : fit.Width;
    const int storedHeight = swaps ? fit.Width : fit.Height;
    lowres = LowresFor(jpegWidth, jpegHeight, storedWidth, storedHeight);
  }

  if (format == PhotoFormat::Jpeg && !JpegHasEnd(data, size)) return PhotoError::Damaged;
  // A JPEG libjpeg reads cleanly is fitted as its bands are read; what it
  // does not (or anything else) FFmpeg decodes whole.
  if (format == PhotoFormat::Jpeg) {
    PictureFitter fitter(block, orientation, target);
    JpegPlanes planes;
    PhotoError error = PhotoError::None;
    const auto begin = [&] {
      int storedWidth = 0;
      int storedHeight = 0;
      error = StoredSize(planes.Width, planes.Height, lowres, jpegWidth, jpegHeight, swaps, target, &storedWidth,
                         &storedHeight);
      if (error == PhotoError::None) error = fitter.Begin(planes.Width, planes.Height, planes.Format, storedWidth,
                                                          storedHeight);
      return error == PhotoError::None;
    };
    const auto band = [&](const JpegBand& rows) {
      fitter.Band(rows.Data, rows.Linesize, rows.First, rows.Count);
      return true;
    };
    if (ReadJpegBands(data, size, lowres, &planes, begin, band)) return fitter.Finish();
    block->clear();
    // Refused by its size, or no memory for it: FFmpeg would fare no better.
    if (error != PhotoError::None) return error;
  }
  if (!FfmpegAvailable(FfmpegUse::Pictures)) return PhotoError::Damaged;
  auto decoded = std::make_unique<Decoded>();
  PhotoError error = DecodeFrame(CodecOf(format), data, size, lowres, decoded.get());
  if (error == PhotoError::Damaged && lowres > 0) {
    // Not every JPEG can be read reduced: then at its full size.
    decoded = std::make_unique<Decoded>();
    lowres = 0;
    error = DecodeFrame(CodecOf(format), data, size, 0, decoded.get());
  }
  if (error != PhotoError::None) return error;
  const AVFrame& frame = *decoded->Frame;
  int storedWidth = 0;
  int storedHeight = 0;
  error = StoredSize(frame.width, frame.height, lowres, jpegWidth, jpegHeight, swaps, target, &storedWidth,
                     &storedHeight);
  if (error != PhotoError::None) return error;
  PictureFitter fitter(block, orientation, target);
  error = fitter.Begin(frame.width, frame.height, frame.format, storedWidth, storedHeight);
  if (error != PhotoError::None) return error;
  fitter.Band(frame.data, frame.linesize, 0, frame.height);
  // The decoded picture goes as soon as it is scaled.
  decoded.reset();
  return fitter.Finish();
}
