// The effect cycles of an image entry: the 16-frame rows of the frame
// table, and the work of preparing them on the ticks of timer 1.
#pragma once

#include "platform/kernel/WinTypes.h"

// 1 Twirl, 2 Flip, 3 Invert, 4 FadeOut, 5 Wipe, 6 DropOut.
enum EffectId { Twirl = 1, Flip = 2, Invert = 3, FadeOut = 4, Wipe = 5, DropOut = 6 };

// Whether effect n (1 to 6) is on for the current entry.
bool EffectEnabled(int n);

// Shows effect n when its cycle is complete; otherwise begins preparing
// the cycles of every enabled effect.
void StartEffect(HWND window, int n);
// Computes the next frame of every enabled effect (one per tick).
void ComputeEffectFrame(HWND window);
// Frees the frame buffers of a preparation that did not finish.
void ReleaseEffectBuffers();
