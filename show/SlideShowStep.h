// The image side of the show: starting an image entry and the step that
// places, moves and draws it on every tick of timer 1.
#pragma once

#include "platform/kernel/WinTypes.h"
#include "show/ShowSession.h"
#include "show/ShowTimers.h"

// Starts the current image entry on window: loads its bitmap, makes the
// entry's drawing objects, starts timer 1 at 1 ms, keeps the window on top.
void StartImageEntry(ShowSession& session, HWND window);

// One step of the show (timer 1).
void StepShow(ShowSession& session, HWND window);

// Fills the screen rectangle with the entry's background brush; the next
// step draws its cell whole.
void ClearScreen(ShowSession& session);

// Places the cell in the middle of the screen rectangle.
void CentreCell(ShowState& show);

// Restarts timer 1 with the entry's delay, or a random 1 to 50 ms when the
// delay is 0.
void RestartWithDelay(HWND window);
// Restarts timer 1 with interval milliseconds.
void RestartShowTimer(HWND window, UINT interval);
// Starts timer 4 afresh: ElapsedSeconds 0, a tick a second.
void StartSecondsTimer(ShowSession& session, HWND window);
// StartSecondsTimer when the image entry has seconds to count (Seconds >
// 0, more than one entry, no single-entry test).
void StartSecondsTimerIfDue(ShowSession& session, HWND window);

// Releases every drawing object and block the current image entry holds,
// each once; what is already released is skipped.
void ReleaseImageEntry(ShowSession& session);

// Copies into the cell the frame its inside stands for (a step drew that
// frame straight onto the screen), when there is one — only when it is
// going, if going is given (before that frame bitmap is deleted).
void FillCellInside(ShowSession& session, HBITMAP going = nullptr);

// Ends the shown entry on window: stops timers 1 and 4, releases the
// window DC and the background brush, and for an image entry everything
// ReleaseImageEntry releases. A movie holds nothing more (StopMovie ends
// the movie itself).
void EndShownEntry(ShowSession& session, HWND window, bool isMovie);
