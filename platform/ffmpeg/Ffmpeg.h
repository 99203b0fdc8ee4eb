// FFmpeg, opened when something first needs it. The program is not linked
// against FFmpeg: a saver that shows only bitmaps never loads it. Three
// parts, each opened by the first call of one of its functions or of
// FfmpegAvailable for it, each after the one before: scaling a picture
// (libavutil, libswscale), decoding one besides (libavcodec, whose own
// dependencies take some tens of milliseconds to load), and what only a
// movie needs besides (libswresample, libavformat). Each is opened by the
// soname of the headers compiled against, and every function of the part
// is resolved. Code that decodes includes FFmpeg's own headers and calls
// FFmpeg by its own names, after FfmpegAvailable says yes.
#pragma once

enum class FfmpegUse {
  Scaling,   // scaling and converting a picture decoded elsewhere
  Pictures,  // decoding and scaling a picture
  Movies,    // reading a movie's file, decoding and resampling its sound too
};

// Whether FFmpeg was opened for that use and every function of it
// resolved. When not, the reason is written once to standard error (none
// more for a part when the one before it failed already), every FFmpeg function of
// the part returns a failure (a negative error, a null pointer, 0)
// without doing anything, and this stays false for the life of the
// process: the libraries are never closed.
bool FfmpegAvailable(FfmpegUse use);

// Opens what a use needs now, on a thread of its own, so that the first
// FfmpegAvailable of it finds the work done or waits for the rest of it.
// The thread runs until the opening ends and is not waited for.
void OpenFfmpegAhead(FfmpegUse use);

// For tests: forgets what was opened, so that the next use opens FFmpeg
// afresh, with `avcodecFile`, `avformatFile` and `avutilFile` (a soname
// or a path) in place of libavcodec's, libavformat's and libavutil's
// sonames; nullptr opens the library of the soname. What was opened
// before stays open.
void ReopenFfmpegForTests(const char* avcodecFile, const char* avformatFile = nullptr,
                          const char* avutilFile = nullptr);
