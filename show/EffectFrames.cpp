#include "show/EffectFrames.h"

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Objects.h"
#include "platform/kernel/Clock.h"
#include "platform/user/MessageQueue.h"
#include "show/BitmapLoader.h"
#include "render/EffectPass.h"
#include "render/FrameBuffers.h"
#include "show/ShowMessages.h"
#include "show/ShowRecords.h"
#include "show/SlideShowStep.h"
#include "saverfile/ShowSettings.h"

namespace {

constexpr int LAST_COMPUTED_FRAME = 9;

const BITMAPINFOHEADER* ImageHeader() {
  return reinterpret_cast<const BITMAPINFOHEADER*>(TheLoadedImage.ImageBlock.data());
}

// A device-dependent bitmap of the loaded bitmap's headers with pixels.
HBITMAP MakeFrameBitmap(const std::uint8_t* pixels) {
  const LoadedImage& image = TheLoadedImage;
  return CreateDIBitmap(TheEntryObjects.WindowDC, ImageHeader(), CBM_INIT, pixels,
                        reinterpret_cast<const BITMAPINFO*>(ImageHeader()), DIB_RGB_COLORS, image.BitsOffset,
                        image.PixelBytes());
}

void CopyRow(int from, int to) {
  TheFrameTable.Frames[static_cast<std::size_t>(to)] = TheFrameTable.Frames[static_cast<std::size_t>(from)];
}

// The show's reset for the animation, once the cycles are complete.
void ResetForAnimation(HWND window) {
  ShowState& show = TheShowState;
  const ShowSettings& settings = TheShowSettings;
  show.FrameCounter = 0;
  show.StepX = 1;
  if (settings.Centered) show.StepX = show.StepY = 0;
  if (settings.LeftRight) {
    show.CellX = show.CellY = 0;
    show.StepX = 2;
    show.StepY = 0;
  } else {
    CentreCell();
  }
  if (!show.NoEffects) ClearScreen();
  DrawMessages(TheEntryObjects.WindowDC);
  const auto delay = static_cast<std::uint16_t>(settings.DelayMs);
  if (delay != 0) RestartShowTimer(window, delay);
}

}  // namespace

bool EffectEnabled(int n) {
  const ShowSettings& s = TheShowSettings;
  if (TheShowState.NoEffects) return false;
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
  if (n >= 1 && n <= EFFECT_ROWS && TheFrameTable.At(n, 2) != nullptr) {
    if (!show.NoEffects) CopyRow(n, ACTIVE_ROW);
    show.ComputingEffect = 0;
    return;
  }
  show.ComputingEffect = static_cast<std::int16_t>(n);
  show.FramesReady = false;
  PrepareEffectBuffers();
  show.NextFrame = 2;
  for (int row = 2; row <= ACTIVE_ROW; ++row) TheFrameTable.At(row, 1) = TheFrameTable.At(1, 1);
  if (show.NoEffects) StartSecondsTimerIfDue(window);
}

void PrepareEffectBuffers() {
  LoadedImage& image = TheLoadedImage;
  FrameBuffers& buffers = TheFrameBuffers;
  buffers.Free();
  for (int n = 1; n <= EFFECT_ROWS; ++n) {
    if (EffectEnabled(n) && !buffers.Allocate(n, image.ImageBlock.size())) {
      // Without all its buffers the entry shows its image without effects.
      buffers.Free();
      TheShowState.NoEffects = true;
      return;
    }
  }
  for (int n = 1; n <= EFFECT_ROWS; ++n) {
    if (EffectEnabled(n)) LockFrameBuffer(n);
  }
  EntryObjects& objects = TheEntryObjects;
  RealizeImagePalette(objects.WindowDC);
  const HBITMAP old = TheFrameTable.At(1, 1);
  const HBITMAP renewed = MakeFrameBitmap(image.ImageBits());
  if (renewed == nullptr) return;  // the old one stays
  for (auto& row : TheFrameTable.Frames) {
    for (HBITMAP& cell : row) {
      if (cell == old) cell = renewed;
    }
  }
  // The step may have left the old bitmap selected; a selected bitmap
  // cannot be deleted.
  FillCellInside(old);
  if (objects.BackgroundBitmap) SelectObject(objects.ImageDC, objects.BackgroundBitmap);
  if (old) DeleteObject(old);
}

void LockFrameBuffer(int effect) {
  TheFrameBuffers.Lock(effect, TheLoadedImage.ImageBlock, TheLoadedImage.BitsOffset);
}

void ComputeEffectFrame(HWND window) {
  ShowState& show = TheShowState;
  if (show.ComputingEffect == 0) return;
  const LoadedImage& image = TheLoadedImage;
  if (image.NotFound || image.TooLarge || !image.HasBlock) {
    show.ComputingEffect = 0;
    return;
  }
  EffectPass pass(MakePixelLayout(image), image.ImageBits(), show.NextFrame);
  for (std::int32_t y = 1; y <= pass.Rows(); ++y) {
    for (int n = 1; n <= EFFECT_ROWS; ++n) {
      // Only a buffer that was allocated is ever written.
      if (EffectEnabled(n) && TheFrameBuffers.Present(n)) {
        pass.ComputeRow(n, y, TheFrameBuffers.Pixels(n, image.BitsOffset));
      }
    }
    WaitMessage();
    // A host's resize can come while the computation yields: it ends the
    // entry (and starts it again), and the frame computed so far belongs
    // to no entry any more.
    if (show.ComputingEffect == 0) return;
  }
  FinishEffectFrame(window);
}

void FinishEffectFrame(HWND window) {
  ShowState& show = TheShowState;
  FrameTable& table = TheFrameTable;
  const HBITMAP first = table.At(1, 1);
  const int f = show.NextFrame;
  if (f >= 2 && f <= LAST_COMPUTED_FRAME) {
    for (int n = 1; n <= EFFECT_ROWS; ++n) {
      HBITMAP frame = nullptr;
      if (EffectEnabled(n) && TheFrameBuffers.Present(n)) {
        RealizeImagePalette(TheEntryObjects.WindowDC);
        frame = MakeFrameBitmap(TheFrameBuffers.Pixels(n, TheLoadedImage.BitsOffset));
      }
      // A frame that could not be made shows the image itself.
      table.At(n, f) = frame ? frame : first;
    }
  }
  ++show.NextFrame;
  if (show.NextFrame <= LAST_COMPUTED_FRAME) return;

  show.FramesReady = true;
  for (int row = 1; row <= EFFECT_ROWS; ++row) {
    for (int frame = 10; frame <= 15; ++frame) table.At(row, frame) = table.At(row, 18 - frame);
    table.At(row, 16) = table.At(row, 2);
  }
  TheFrameBuffers.Free();
  CopyRow(1, ACTIVE_ROW);
  show.FrameCount = FRAMES_PER_CYCLE;
  show.ComputingEffect = 0;
  show.Holding = false;
  show.CycleStartTick = GetTickCount();
  show.EffectToStart = 0;
  for (int n = EFFECT_ROWS; n >= 1; --n) {
    if (EffectEnabled(n)) show.EffectToStart = static_cast<std::int16_t>(n);
  }
  StartEffect(window, show.EffectToStart);
  ResetForAnimation(window);
  if (!show.NoEffects) StartSecondsTimerIfDue(window);
}

void ReleaseEffectBuffers() {
  TheFrameBuffers.Free();
  TheShowState.ComputingEffect = 0;
}
