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
#include "show/ShowSession.h"
#include "show/SlideShowStep.h"
#include "saverfile/ShowSettings.h"

namespace {

constexpr int LAST_COMPUTED_FRAME = 9;

// A device-dependent bitmap of the loaded bitmap's headers with pixels.
HBITMAP MakeFrameBitmap(const ShowSession& session, const std::uint8_t* pixels) {
  const LoadedImage& image = session.Image;
  const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(image.ImageBlock.data());
  return CreateDIBitmap(session.Objects.WindowDC, header, CBM_INIT, pixels,
                        reinterpret_cast<const BITMAPINFO*>(header), DIB_RGB_COLORS, image.BitsOffset,
                        image.PixelBytes());
}

void CopyRow(FrameTable& table, int from, int to) {
  table.Frames[static_cast<std::size_t>(to)] = table.Frames[static_cast<std::size_t>(from)];
}

// The show's reset for the animation, once the cycles are complete.
void ResetForAnimation(ShowSession& session, HWND window) {
  ShowState& show = session.State;
  const ShowSettings& settings = TheShowSettings;
  show.FrameCounter = 0;
  show.StepX = 1;
  if (settings.Centered) show.StepX = show.StepY = 0;
  if (settings.LeftRight) {
    show.CellX = show.CellY = 0;
    show.StepX = 2;
    show.StepY = 0;
  } else {
    CentreCell(show);
  }
  if (!show.NoEffects) ClearScreen(session);
  DrawMessages(session.Image, session.Objects.WindowDC);
  const auto delay = static_cast<std::uint16_t>(settings.DelayMs);
  if (delay != 0) RestartShowTimer(window, delay);
}

}  // namespace

bool EffectEnabled(const ShowState& show, int n) {
  const ShowSettings& s = TheShowSettings;
  if (show.NoEffects) return false;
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

void StartEffect(ShowSession& session, HWND window, int n) {
  const LoadedImage& image = session.Image;
  ShowState& show = session.State;
  FrameTable& table = session.Frames;
  if (image.NotFound || image.TooLarge) return;
  show.EffectToStart = 0;
  if (n >= 1 && n <= EFFECT_ROWS && table.At(n, 2) != nullptr) {
    if (!show.NoEffects) CopyRow(table, n, ACTIVE_ROW);
    show.ComputingEffect = 0;
    return;
  }
  show.ComputingEffect = static_cast<std::int16_t>(n);
  show.FramesReady = false;
  PrepareEffectBuffers(session);
  show.NextFrame = 2;
  for (int row = 2; row <= ACTIVE_ROW; ++row) table.At(row, 1) = table.At(1, 1);
  if (show.NoEffects) StartSecondsTimerIfDue(session, window);
}

void PrepareEffectBuffers(ShowSession& session) {
  const LoadedImage& image = session.Image;
  FrameBuffers& buffers = session.Buffers;
  buffers.Free();
  for (int n = 1; n <= EFFECT_ROWS; ++n) {
    if (EffectEnabled(session.State, n) && !buffers.Allocate(n, image.ImageBlock.size())) {
      // Without all its buffers the entry shows its image without effects.
      buffers.Free();
      session.State.NoEffects = true;
      return;
    }
  }
  for (int n = 1; n <= EFFECT_ROWS; ++n) {
    if (EffectEnabled(session.State, n)) LockFrameBuffer(session, n);
  }
  EntryObjects& objects = session.Objects;
  RealizeImagePalette(image, objects.WindowDC);
  const HBITMAP old = session.Frames.At(1, 1);
  const HBITMAP renewed = MakeFrameBitmap(session, image.ImageBits());
  if (renewed == nullptr) return;  // the old one stays
  for (auto& row : session.Frames.Frames) {
    for (HBITMAP& cell : row) {
      if (cell == old) cell = renewed;
    }
  }
  // Both bitmaps hold the loaded image: a cell inside that still stands for
  // the old one stands for the renewed one, and is not copied into the cell
  // before the old one goes.
  if (objects.CellInsideFrame == old) objects.CellInsideFrame = renewed;
  // The step may have left the old bitmap selected; a selected bitmap
  // cannot be deleted.
  FillCellInside(session, old);
  if (objects.BackgroundBitmap) SelectObject(objects.ImageDC, objects.BackgroundBitmap);
  if (old) DeleteObject(old);
}

void LockFrameBuffer(ShowSession& session, int effect) {
  session.Buffers.Lock(effect, session.Image.ImageBlock, session.Image.BitsOffset);
}

void ComputeEffectFrame(ShowSession& session, HWND window) {
  ShowState& show = session.State;
  if (show.ComputingEffect == 0) return;
  const LoadedImage& image = session.Image;
  FrameBuffers& buffers = session.Buffers;
  if (image.NotFound || image.TooLarge || !image.HasBlock) {
    show.ComputingEffect = 0;
    return;
  }
  EffectPass pass(MakePixelLayout(image), image.ImageBits(), show.NextFrame);
  for (std::int32_t y = 1; y <= pass.Rows(); ++y) {
    for (int n = 1; n <= EFFECT_ROWS; ++n) {
      // Only a buffer that was allocated is ever written.
      if (EffectEnabled(show, n) && buffers.Present(n)) {
        pass.ComputeRow(n, y, buffers.Pixels(n, image.BitsOffset));
      }
    }
    WaitMessage();
    // A host's resize can come while the computation yields: it ends the
    // entry (and starts it again), and the frame computed so far belongs
    // to no entry any more.
    if (show.ComputingEffect == 0) return;
  }
  FinishEffectFrame(session, window);
}

void FinishEffectFrame(ShowSession& session, HWND window) {
  ShowState& show = session.State;
  FrameTable& table = session.Frames;
  FrameBuffers& buffers = session.Buffers;
  const HBITMAP first = table.At(1, 1);
  const int f = show.NextFrame;
  if (f >= 2 && f <= LAST_COMPUTED_FRAME) {
    for (int n = 1; n <= EFFECT_ROWS; ++n) {
      HBITMAP frame = nullptr;
      if (EffectEnabled(show, n) && buffers.Present(n)) {
        RealizeImagePalette(session.Image, session.Objects.WindowDC);
        frame = MakeFrameBitmap(session, buffers.Pixels(n, session.Image.BitsOffset));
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
  buffers.Free();
  CopyRow(table, 1, ACTIVE_ROW);
  show.FrameCount = FRAMES_PER_CYCLE;
  show.ComputingEffect = 0;
  show.Holding = false;
  show.CycleStartTick = GetTickCount();
  show.EffectToStart = 0;
  for (int n = EFFECT_ROWS; n >= 1; --n) {
    if (EffectEnabled(show, n)) show.EffectToStart = static_cast<std::int16_t>(n);
  }
  StartEffect(session, window, show.EffectToStart);
  ResetForAnimation(session, window);
  if (!show.NoEffects) StartSecondsTimerIfDue(session, window);
}

void ReleaseEffectBuffers(ShowSession& session) {
  session.Buffers.Free();
  session.State.ComputingEffect = 0;
}
