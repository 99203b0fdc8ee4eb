// The effect cycles of an image entry, on the window side: preparing the
// frame buffers, computing one frame of every enabled effect per tick of
// timer 1, turning the buffers into the bitmaps of the frame table, and
// starting the animation once frame 9 is done.
#pragma once

#include "platform/kernel/WinTypes.h"
#include "render/EffectId.h"
#include "show/ShowSession.h"

// Whether effect n (1 to 6) is on for the current entry: its flag is set
// and the entry still has effects (an entry whose buffers could not be
// had is treated as having none).
bool EffectEnabled(const ShowState& show, int n);

// Shows effect n when its cycle is complete; otherwise begins preparing
// the cycles of every enabled effect.
void StartEffect(ShowSession& session, HWND window, int n);
// Allocates and prepares the buffers of the enabled effects and renews
// the first-frame bitmap. When a buffer cannot be allocated the entry
// gets no effects: every buffer is freed and nothing is ever computed.
void PrepareEffectBuffers(ShowSession& session);
// Copies the loaded bitmap's headers into effect's buffer.
void LockFrameBuffer(ShowSession& session, int effect);
// Computes frame NextFrame of every enabled effect, yielding to other
// programs after each row of the pass (WaitMessage), then finishes it.
// An entry ended while it yields ends the computation, unfinished.
void ComputeEffectFrame(ShowSession& session, HWND window);
// Makes the bitmaps of frame NextFrame and moves on; after frame 9
// completes the cycles and starts the animation.
void FinishEffectFrame(ShowSession& session, HWND window);
// Frees the frame buffers of a preparation that did not finish; the
// computation ends with the entry.
void ReleaseEffectBuffers(ShowSession& session);
