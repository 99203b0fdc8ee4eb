// A movie entry on the saver screen: its start, and what follows each
// finished play.
#pragma once

#include "platform/owl/TWindow.h"
#include "show/ShowSession.h"

// Starts the shown entry, a movie, on the saver window: the background
// brush and the window DC, the WIN.INI settings once a run, a movie frame
// centred on the screen at the movie's size (times the zoom), timer 4 when
// the entry counts seconds, and the play. A movie that cannot be opened
// leaves the frame hidden and nothing playing: the show stays on the entry.
void StartMovieEntry(ShowSession& session, TWindow& saver);

// MM_MCINOTIFY: a play has finished. Plays the movie again while the
// entry's seconds have not passed (always in a single-entry test) and
// returns false; otherwise stops the movie and returns true: the saver
// then ends the entry and starts the next. Nothing happens, and false is
// returned, once the saver is ending.
bool MoviePlayEnded(const ShowSession& session, HWND saver);
