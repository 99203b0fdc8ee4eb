// FFmpeg, opened when something first needs it. The program is not linked
// against FFmpeg: a saver that shows only bitmaps never loads it. The
// first call of any FFmpeg function, or of FfmpegAvailable, opens
// libavutil, libswresample, libswscale, libavcodec and libavformat by the
// sonames of the headers compiled against and resolves every function the
// program calls. Code that decodes includes FFmpeg's own headers and calls
// FFmpeg by its own names, after FfmpegAvailable says yes.
#pragma once

// Whether FFmpeg was opened and every function resolved. When not, the
// reason is written once to standard error, every FFmpeg function the
// program calls returns a failure (a negative error, a null pointer, 0)
// without doing anything, and this stays false for the life of the
// process: the libraries are never closed.
bool FfmpegAvailable();

// For tests: forgets what was opened, so that the next use opens FFmpeg
// afresh, with `file` (a soname or a path) in place of libavcodec's soname;
// nullptr opens libavcodec again. What was opened before stays open.
void ReopenFfmpegForTests(const char* avcodecFile);
