// Frames FFmpeg decodes and converts into: laid out as it asks, and never
// larger than the program decodes. FFmpeg's decoders and converters write
// whole SIMD blocks, past the end of a row and of the last row, so a
// buffer of exactly width x height pixels handed to them is overrun; a
// frame of FFmpeg's own layout has room for that. A picture or movie frame
// beyond the limit is refused before FFmpeg allocates it.
#pragma once

#include <cstdint>

struct AVCodecContext;
struct AVFrame;

// No frame of more pixels is decoded: a photo of more is refused, and a
// movie frame of more ends the play.
constexpr std::int64_t MAX_DECODED_PIXELS = 100'000'000;

// Has the decoder of context (set before avcodec_open2) refuse every frame
// of more than MAX_DECODED_PIXELS pixels before it allocates it: decoding
// that frame then fails, and *refused becomes true. The context keeps
// refused (its opaque field), which must outlive it.
void RefuseLargeFrames(AVCodecContext* context, bool* refused);

// A frame of width x height pixels in format (an AVPixelFormat), its rows
// aligned and padded as FFmpeg writes them (linesize[0] bytes apart, at
// least width pixels long); null when there is no memory for it. Free it
// with av_frame_free.
AVFrame* AllocateFrame(int width, int height, int format);
