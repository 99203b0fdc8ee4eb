// Every FFmpeg function the program calls, once: FfmpegLibraries.cpp
// resolves each from its library and FfmpegForwards.cpp defines each under
// its own name. A row is
//   FFMPEG_FUNCTION(library, return type, name, (parameters), (arguments))
// where library is one of the FFMPEG_LIBRARY rows. Macros and inline
// functions of FFmpeg's headers (av_inv_q, AVERROR) need no row. Include
// after the FFmpeg headers.

// FFMPEG_LIBRARY(library, soname, use): the libraries, each opened by the
// soname of the headers compiled against when the first thing it is
// used for (an FfmpegUse: Scaling, Pictures or Movies) is; the order is
// the order of opening, each after those it depends on. Movies need them
// all.
#define FFMPEG_LIBRARIES                                                                           \
  FFMPEG_LIBRARY(avutil, "libavutil.so." FFMPEG_TEXT(LIBAVUTIL_VERSION_MAJOR), Scaling)           \
  FFMPEG_LIBRARY(swscale, "libswscale.so." FFMPEG_TEXT(LIBSWSCALE_VERSION_MAJOR), Scaling)        \
  FFMPEG_LIBRARY(avcodec, "libavcodec.so." FFMPEG_TEXT(LIBAVCODEC_VERSION_MAJOR), Pictures)       \
  FFMPEG_LIBRARY(swresample, "libswresample.so." FFMPEG_TEXT(LIBSWRESAMPLE_VERSION_MAJOR), Movies) \
  FFMPEG_LIBRARY(avformat, "libavformat.so." FFMPEG_TEXT(LIBAVFORMAT_VERSION_MAJOR), Movies)

// Two macros are needed because # turns its argument into text unexpanded. Passing through
// FFMPEG_TEXT first replaces LIBAVCODEC_VERSION_MAJOR by its number, and only then does
// FFMPEG_TEXT_OF quote it. If the number were 60, the text would be "60", which the compiler joins
// to the literal before it as "libavcodec.so.60". Using FFMPEG_TEXT_OF directly would give
// "libavcodec.so.LIBAVCODEC_VERSION_MAJOR", a file dlopen would not find. Both may stand below
// FFMPEG_LIBRARIES, since a macro's body is expanded where it is used, not where it is defined.
#define FFMPEG_TEXT(x) FFMPEG_TEXT_OF(x)
// Call this only through FFMPEG_TEXT when the argument is itself a macro.
#define FFMPEG_TEXT_OF(x) #x

// Whoever expands this list defines FFMPEG_FUNCTION first and undefines it afterwards; each row
// then becomes a pointer in FfmpegTable, a dlsym lookup by the text of its name, and a forwarding
// function. The parentheses around parameters and arguments keep their commas from splitting the
// row, and are themselves the parentheses of the definition and of the call. The arguments must
// repeat the parameters in order: two of the same type swapped would still compile. The library
// joined to "Use" picks the part, so a row under the wrong library is looked up in the wrong
// handle, and one failed lookup makes that whole part unavailable.
#define FFMPEG_FUNCTIONS                                                                                      \
  FFMPEG_FUNCTION(avutil, int, av_channel_layout_copy, (AVChannelLayout * dst, const AVChannelLayout* src),   \
                  (dst, src))                                                                                 \
  FFMPEG_FUNCTION(avutil, void, av_channel_layout_default, (AVChannelLayout * layout, int channels),          \
                  (layout, channels))                                                                         \
  FFMPEG_FUNCTION(avutil, void, av_channel_layout_uninit, (AVChannelLayout * layout), (layout))               \
  FFMPEG_FUNCTION(avutil, AVFrame*, av_frame_alloc, (void), ())                                               \
  FFMPEG_FUNCTION(avutil, void, av_frame_free, (AVFrame * *frame), (frame))                                   \
  FFMPEG_FUNCTION(avutil, int, av_frame_get_buffer, (AVFrame * frame, int align), (frame, align))             \
  FFMPEG_FUNCTION(avutil, void, av_frame_unref, (AVFrame * frame), (frame))                                   \
  FFMPEG_FUNCTION(avutil, void, av_log_set_level, (int level), (level))                                       \
  FFMPEG_FUNCTION(avutil, const AVPixFmtDescriptor*, av_pix_fmt_desc_get, (AVPixelFormat format), (format))   \
  FFMPEG_FUNCTION(avutil, int64_t, av_rescale_q, (int64_t a, AVRational bq, AVRational cq), (a, bq, cq))      \
  FFMPEG_FUNCTION(swresample, int, swr_alloc_set_opts2,                                                       \
                  (SwrContext * *context, AVChannelLayout * outLayout, AVSampleFormat outFormat, int outRate, \
                   AVChannelLayout * inLayout, AVSampleFormat inFormat, int inRate, int logOffset,            \
                   void* logContext),                                                                         \
                  (context, outLayout, outFormat, outRate, inLayout, inFormat, inRate, logOffset, logContext)) \
  FFMPEG_FUNCTION(swresample, void, swr_close, (SwrContext * context), (context))                             \
  FFMPEG_FUNCTION(swresample, int, swr_convert,                                                               \
                  (SwrContext * context, uint8_t * *out, int outCount, const uint8_t** in, int inCount),      \
                  (context, out, outCount, in, inCount))                                                      \
  FFMPEG_FUNCTION(swresample, void, swr_free, (SwrContext * *context), (context))                             \
  FFMPEG_FUNCTION(swresample, int, swr_get_out_samples, (SwrContext * context, int inSamples),                \
                  (context, inSamples))                                                                       \
  FFMPEG_FUNCTION(swresample, int, swr_init, (SwrContext * context), (context))                               \
  FFMPEG_FUNCTION(swscale, void, sws_freeContext, (SwsContext * context), (context))                          \
  FFMPEG_FUNCTION(swscale, SwsContext*, sws_getCachedContext,                                                 \
                  (SwsContext * context, int srcW, int srcH, AVPixelFormat srcFormat, int dstW, int dstH,     \
                   AVPixelFormat dstFormat, int flags, SwsFilter* srcFilter, SwsFilter* dstFilter,            \
                   const double* param),                                                                      \
                  (context, srcW, srcH, srcFormat, dstW, dstH, dstFormat, flags, srcFilter, dstFilter, param)) \
  FFMPEG_FUNCTION(swscale, SwsContext*, sws_getContext,                                                       \
                  (int srcW, int srcH, AVPixelFormat srcFormat, int dstW, int dstH, AVPixelFormat dstFormat,  \
                   int flags, SwsFilter* srcFilter, SwsFilter* dstFilter, const double* param),               \
                  (srcW, srcH, srcFormat, dstW, dstH, dstFormat, flags, srcFilter, dstFilter, param))         \
  FFMPEG_FUNCTION(swscale, int, sws_scale,                                                                    \
                  (SwsContext * context, const uint8_t* const srcSlice[], const int srcStride[], int srcSliceY, \
                   int srcSliceH, uint8_t* const dst[], const int dstStride[]),                               \
                  (context, srcSlice, srcStride, srcSliceY, srcSliceH, dst, dstStride))                       \
  FFMPEG_FUNCTION(avcodec, int, av_new_packet, (AVPacket * packet, int size), (packet, size))                 \
  FFMPEG_FUNCTION(avcodec, AVPacket*, av_packet_alloc, (void), ())                                            \
  FFMPEG_FUNCTION(avcodec, void, av_packet_free, (AVPacket * *packet), (packet))                              \
  FFMPEG_FUNCTION(avcodec, void, av_packet_move_ref, (AVPacket * dst, AVPacket* src), (dst, src))             \
  FFMPEG_FUNCTION(avcodec, void, av_packet_unref, (AVPacket * packet), (packet))                              \
  FFMPEG_FUNCTION(avcodec, AVCodecContext*, avcodec_alloc_context3, (const AVCodec* codec), (codec))          \
  FFMPEG_FUNCTION(avcodec, int, avcodec_default_get_buffer2, (AVCodecContext * context, AVFrame* frame, int flags), \
                  (context, frame, flags))                                                                    \
  FFMPEG_FUNCTION(avcodec, const AVCodec*, avcodec_find_decoder, (AVCodecID id), (id))                        \
  FFMPEG_FUNCTION(avcodec, void, avcodec_flush_buffers, (AVCodecContext * context), (context))                \
  FFMPEG_FUNCTION(avcodec, void, avcodec_free_context, (AVCodecContext * *context), (context))                \
  FFMPEG_FUNCTION(avcodec, int, avcodec_open2,                                                                \
                  (AVCodecContext * context, const AVCodec* codec, AVDictionary** options),                   \
                  (context, codec, options))                                                                  \
  FFMPEG_FUNCTION(avcodec, int, avcodec_parameters_to_context,                                                \
                  (AVCodecContext * context, const AVCodecParameters* parameters), (context, parameters))     \
  FFMPEG_FUNCTION(avcodec, int, avcodec_receive_frame, (AVCodecContext * context, AVFrame* frame),            \
                  (context, frame))                                                                           \
  FFMPEG_FUNCTION(avcodec, int, avcodec_send_packet, (AVCodecContext * context, const AVPacket* packet),      \
                  (context, packet))                                                                          \
  FFMPEG_FUNCTION(avformat, int, av_find_best_stream,                                                         \
                  (AVFormatContext * context, AVMediaType type, int wanted, int related,                      \
                   const AVCodec** decoder, int flags),                                                       \
                  (context, type, wanted, related, decoder, flags))                                           \
  FFMPEG_FUNCTION(avformat, const AVInputFormat*, av_find_input_format, (const char* name), (name))           \
  FFMPEG_FUNCTION(avformat, int, av_read_frame, (AVFormatContext * context, AVPacket* packet),                \
                  (context, packet))                                                                          \
  FFMPEG_FUNCTION(avformat, int, av_seek_frame,                                                               \
                  (AVFormatContext * context, int stream, int64_t timestamp, int flags),                      \
                  (context, stream, timestamp, flags))                                                        \
  FFMPEG_FUNCTION(avformat, void, avformat_close_input, (AVFormatContext * *context), (context))              \
  FFMPEG_FUNCTION(avformat, int, avformat_find_stream_info, (AVFormatContext * context, AVDictionary** options), \
                  (context, options))                                                                         \
  FFMPEG_FUNCTION(avformat, int, avformat_open_input,                                                         \
                  (AVFormatContext * *context, const char* url, const AVInputFormat* format,                  \
                   AVDictionary** options),                                                                   \
                  (context, url, format, options))
