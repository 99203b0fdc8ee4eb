// Frames FFmpeg converts into, laid out as it asks. FFmpeg's converters
// write whole SIMD blocks, past the end of a row and of the last row, so a
// buffer of exactly width x height pixels handed to them is overrun; a
// frame of FFmpeg's own layout has room for that.
#pragma once

struct AVFrame;

// A frame of width x height pixels in format (an AVPixelFormat), its rows
// aligned and padded as FFmpeg writes them (linesize[0] bytes apart, at
// least width pixels long); null when there is no memory for it. Free it
// with av_frame_free.
AVFrame* AllocateFrame(int width, int height, int format);
