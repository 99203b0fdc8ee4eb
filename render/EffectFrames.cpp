/*
 * Reads from TheShowSettings which effects are on, and puts an effect's row of TheFrameTable into
 * the active row. StartEffect works on the shared TheLoadedImage and TheShowState, so a call
 * changes what the show displays next.
 */
#include "render/EffectFrames.h"

#include "render/ShowRecords.h"
#include "render/SlideShowStep.h"
#include "saverfile/ShowSettings.h"

bool EffectEnabled(int n) {
  const ShowSettings& s = TheShowSettings;
  switch (n) {
    case Twirl: return s.Twirl;
    case Flip: return s.Flip;
    case Invert: return s.Invert;
    case FadeOut: return s.FadeOut;
    case Wipe: return s.Wipe;
    case DropOut: return s.DropOut;
    default: return false;
  }
}

void StartEffect(HWND window, int n) {
  LoadedImage& image = TheLoadedImage;
  ShowState& show = TheShowState;
  if (image.NotFound || image.TooLarge) return;
  show.EffectToStart = 0;
  // The range test comes first, so At is asked only for rows 1 to 6. A second frame marks row n as
  // filled.
  if (n >= 1 && n <= EFFECT_ROWS && TheFrameTable.At(n, 2) != nullptr) {
    // With NoEffects set, the active row keeps its frames.
    if (!show.NoEffects) TheFrameTable.Frames[ACTIVE_ROW] = TheFrameTable.Frames[static_cast<std::size_t>(n)];
    show.ComputingEffect = 0;
    return;
  }
  // The frames themselves are not computed: the first frame stands in
  // every row, and the show keeps FramesReady clear.
  show.FramesReady = false;
  for (int row = 2; row <= ACTIVE_ROW; ++row) TheFrameTable.At(row, 1) = TheFrameTable.At(1, 1);
  if (show.NoEffects) StartSecondsTimerIfDue(window);
}

void ComputeEffectFrame(HWND) {}

void ReleaseEffectBuffers() {}
