// The show's MCI operations on the movie device, and the end of a movie
// entry's frame and device. Every operation but CloseMovie shows a failing
// result in an MCI error box.
#pragma once

#include "platform/mmsystem/Mci.h"

#include <string>

// Opens file on the "avivideo" device with a playback window that is a
// visible child of parent; the device becomes TheMovieState.MovieDevice.
// Returns the MCI result (0 for success).
MCIERROR OpenMovie(HWND parent, const std::string& file);
// The open movie's own rectangle into MovieSourceRect; false when the
// device could not say.
bool QueryMovieRect();
void RewindMovie();
// Plays from the current frame; notify hears MM_MCINOTIFY at the end.
void PlayMovie(HWND notify);
// Closes MovieDevice; the result is ignored (it may be closed already).
void CloseMovie();
// The result's text in a message box without owner and with an empty
// caption.
void ShowMciError(MCIERROR result);
// Hides the movie frame, closes the device, and destroys the frame.
void StopMovie();
