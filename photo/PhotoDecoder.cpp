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

// The decoded picture as the scaler reads it, from either decoder.
struct DecodedPicture {
  int Width = 0;
  int Height = 0;
  int Format = AV_PIX_FMT_NONE;
  const std::uint8_t* Data[4] = {nullptr, nullptr, nullptr, nullptr};
  int Linesize[4] = {0, 0, 0, 0};
};

DecodedPicture PictureOf(const AVFrame& frame) {
  DecodedPicture p;
  p.Width = frame.width;
  p.Height = frame.height;
  p.Format = frame.format;
  for (int i = 0; i < 4; ++i) {
    p.Data[i] = frame.data[i];
    p.Linesize[i] = frame.linesize[i];
  }
  return p;
}

DecodedPicture PictureOf(const JpegPlanes& planes) {
  DecodedPicture p;
  p.Width = planes.Width;
  p.Height = planes.Height;
  p.Format = planes.Format;
  for (int i = 0; i < planes.Count; ++i) {
    p.Data[i] = planes.Plane[i].data();
    p.Linesize[i] = planes.Stride[i];
  }
  return p;
}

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

// Fits frame to width x height pixels of format with the area filter, into
// a frame of FFmpeg's layout, which its converters may overrun as they do.
PhotoError Fit(const DecodedPicture& frame, int width, int height, AVPixelFormat format,
               std::unique_ptr<AVFrame, FreeFrame>* out) {
  SwsContext* scaler = sws_getContext(frame.Width, frame.Height, static_cast<AVPixelFormat>(frame.Format), width,
                                      height, format, SWS_AREA, nullptr, nullptr, nullptr);
  if (scaler == nullptr) return PhotoError::Damaged;
  out->reset(AllocateFrame(width, height, format));
  const int rows = *out ? sws_scale(scaler, frame.Data, frame.Linesize, 0, frame.Height, (*out)->data,
                                    (*out)->linesize)
                        : 0;
  sws_freeContext(scaler);
  if (!*out) return PhotoError::NoMemory;
  return rows == height ? PhotoError::None : PhotoError::Damaged;
}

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
  // The picture decoded, as planes of libjpeg's or as FFmpeg's frame.
  std::unique_ptr<JpegPlanes> jpeg;
  if (format == PhotoFormat::Jpeg) {
    jpeg = std::make_unique<JpegPlanes>();
    if (!ReadJpegPlanes(data, size, lowres, jpeg.get())) jpeg.reset();
  }
  std::unique_ptr<Decoded> decoded;
  DecodedPicture frame;
  if (jpeg) {
    frame = PictureOf(*jpeg);
  } else {
    if (!FfmpegAvailable(FfmpegUse::Pictures)) return PhotoError::Damaged;
    decoded = std::make_unique<Decoded>();
    PhotoError error = DecodeFrame(CodecOf(format), data, size, lowres, decoded.get());
    if (error == PhotoError::Damaged && lowres > 0) {
      // Not every JPEG can be read reduced: then at its full size.
      decoded = std::make_unique<Decoded>();
      lowres = 0;
      error = DecodeFrame(CodecOf(format), data, size, 0, decoded.get());
    }
    if (error != PhotoError::None) return error;
    frame = PictureOf(*decoded->Frame);
  }
  // A reduced picture's sides are rounded up: the smallest picture that
  // reduces to this one is measured.
  const std::int64_t fullPixels = ((static_cast<std::int64_t>(frame.Width - 1) << lowres) + 1) *
                                  ((static_cast<std::int64_t>(frame.Height - 1) << lowres) + 1);
  if (fullPixels > MAX_DECODED_PIXELS) return PhotoError::TooLarge;

  // The fit is of the picture's true size (a reduced JPEG's rounding plays
  // no part), upright.
  const int fullWidth = jpegWidth > 0 ? jpegWidth : frame.Width;
  const int fullHeight = jpegHeight > 0 ? jpegHeight : frame.Height;
  const FitSize fit = swaps ? FitPicture(fullHeight, fullWidth, target.ScreenWidth, target.ScreenHeight,
                                         target.MaxPixels)
                            : FitPicture(fullWidth, fullHeight, target.ScreenWidth, target.ScreenHeight,
                                         target.MaxPixels);
  const int storedWidth = std::min(swaps ? fit.Height : fit.Width, frame.Width);
  const int storedHeight = std::min(swaps ? fit.Width : fit.Height, frame.Height);
  if (storedWidth <= 0 || storedHeight <= 0) return PhotoError::Damaged;

  const bool withAlpha = MayBeTransparent(frame.Format);
  // YCbCr planes are fitted alone (unless they fit as they are) and turned
  // into BGR rows here; anything else the scaler fits and turns into BGR,
  // or BGRA when it may be transparent.
  std::optional<YuvLayout> yuv = withAlpha ? std::nullopt : YuvLayoutOf(frame.Format);
  std::unique_ptr<AVFrame, FreeFrame> scaled;
  DecodedPicture fitted = frame;
  if (!yuv || storedWidth != frame.Width || storedHeight != frame.Height) {
    const AVPixelFormat scaledFormat = yuv        ? static_cast<AVPixelFormat>(YuvFitFormatOf(frame.Format))
                                       : withAlpha ? AV_PIX_FMT_BGRA
                                                   : AV_PIX_FMT_BGR24;
    if (yuv) yuv = YuvLayoutOf(scaledFormat);
    const PhotoError error = Fit(frame, storedWidth, storedHeight, scaledFormat, &scaled);
    // The decoded picture goes as soon as it is scaled.
    decoded.reset();
    jpeg.reset();
    if (error != PhotoError::None) return error;
    fitted = PictureOf(*scaled);
  }

  const int width = swaps ? storedHeight : storedWidth;
  const int height = swaps ? storedWidth : storedHeight;
  const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) & ~static_cast<std::size_t>(3);
  try {
    block->assign(INFO_HEADER_SIZE + stride * static_cast<std::size_t>(height), 0);
  } catch (const std::bad_alloc&) {
    return PhotoError::NoMemory;
  }
  std::uint8_t* header = block->data();
  PutU32(header, INFO_HEADER_SIZE);
  PutU32(header + 4, static_cast<std::uint32_t>(width));
  PutU32(header + 8, static_cast<std::uint32_t>(height));  // positive: the rows go bottom-up
  header[12] = 1;                                           // planes
  header[14] = 24;                                          // bits per pixel, no compression
  PutU32(header + 20, static_cast<std::uint32_t>(stride * static_cast<std::size_t>(height)));
  std::uint8_t* rowsStart = header + INFO_HEADER_SIZE;
  const std::ptrdiff_t step =
      storedWidth > 1 ? BlockOffset(orientation, storedWidth, storedHeight, 1, 0, height, stride) -
                            BlockOffset(orientation, storedWidth, storedHeight, 0, 0, height, stride)
                      : 0;
  const auto rowOf = [&](int plane, int y) {
    return fitted.Data[plane] + static_cast<std::ptrdiff_t>(y) * fitted.Linesize[plane];
  };
  // A YCbCr row goes straight to its place when it runs along a row of the
  // block; otherwise it is turned into BGR here first.
  std::vector<std::uint8_t> row(yuv && step != 3 ? static_cast<std::size_t>(storedWidth) * 3 : 0);
  std::vector<std::uint8_t> widened;
  for (int y = 0; y < storedHeight; ++y) {
    const std::ptrdiff_t start = BlockOffset(orientation, storedWidth, storedHeight, 0, y, height, stride);
    if (!yuv) {
      CopyRow(rowOf(0, y), storedWidth, withAlpha, rowsStart, start, step, target);
      continue;
    }
    const int chromaY = y >> yuv->ChromaShiftY;
    std::uint8_t* to = step == 3 ? rowsStart + start : row.data();
    YuvRowToBgr(rowOf(0, y), rowOf(1, chromaY), rowOf(2, chromaY), storedWidth, *yuv, to, widened);
    if (step != 3) CopyRow(row.data(), storedWidth, false, rowsStart, start, step, target);
  }
  return PhotoError::None;
}
