#include "platform/ffmpeg/FrameBuffers.h"

#include "internal/FfmpegHeaders.h"

namespace {

// As FFmpeg's converters need at most (AVX-512 registers).
constexpr int ROW_ALIGNMENT = 64;

}  // namespace

AVFrame* AllocateFrame(int width, int height, int format) {
  AVFrame* frame = av_frame_alloc();
  if (frame == nullptr) return nullptr;
  frame->width = width;
  frame->height = height;
  frame->format = format;
  if (av_frame_get_buffer(frame, ROW_ALIGNMENT) < 0) av_frame_free(&frame);
  return frame;
}
