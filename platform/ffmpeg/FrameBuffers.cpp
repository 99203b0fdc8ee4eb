#include "platform/ffmpeg/FrameBuffers.h"

#include "internal/FfmpegHeaders.h"

namespace {

// As FFmpeg's converters need at most (AVX-512 registers).
constexpr int ROW_ALIGNMENT = 64;

// get_buffer2: FFmpeg has set the frame's size and format, and allocates
// nothing before this is called.
int GetLimitedBuffer(AVCodecContext* context, AVFrame* frame, int flags) {
  if (static_cast<std::int64_t>(frame->width) * frame->height > MAX_DECODED_PIXELS) {
    *static_cast<bool*>(context->opaque) = true;
    return AVERROR(ENOMEM);
  }
  return avcodec_default_get_buffer2(context, frame, flags);
}

}  // namespace

void RefuseLargeFrames(AVCodecContext* context, bool* refused) {
  *refused = false;
  context->opaque = refused;
  context->get_buffer2 = GetLimitedBuffer;
}

AVFrame* AllocateFrame(int width, int height, int format) {
  AVFrame* frame = av_frame_alloc();
  if (frame == nullptr) return nullptr;
  frame->width = width;
  frame->height = height;
  frame->format = format;
  if (av_frame_get_buffer(frame, ROW_ALIGNMENT) < 0) av_frame_free(&frame);
  return frame;
}
