#include "show/SlideShowStep.h"

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Blit.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Objects.h"
#include "platform/kernel/Clock.h"
#include "platform/user/Timers.h"
#include "platform/user/Window.h"
#include "platform/user/WindowDC.h"
#include "platform/user/WindowPlacement.h"
#include "session/Session.h"
#include "show/BitmapLoader.h"
#include "show/EffectFrames.h"
#include "render/Random.h"
#include "show/ShowMessages.h"
#include "show/ShowSession.h"
#include "saverfile/ImageList.h"
#include "saverfile/ShowSettings.h"
#include "saverfile/StartupValues.h"

#include <array>
#include <set>

namespace {

constexpr DWORD HOLD_MS = 5000;

bool AnyEffect() {
  const ShowSettings& s = TheShowSettings;
  return s.Twirl || s.Flip || s.Invert || s.FadeOut || s.Wipe || s.DropOut;
}

template <class Handle>
void Delete(Handle& handle) {
  if (handle) DeleteObject(handle);
  handle = nullptr;
}

}  // namespace

void CentreCell(ShowState& show) {
  show.CellX = static_cast<std::int16_t>(show.ScreenRect.right / 2 - show.CellWidth / 2);
  show.CellY = static_cast<std::int16_t>(show.ScreenRect.bottom / 2 - show.CellHeight / 2);
}

void ClearScreen(ShowSession& session) {
  FillRect(session.Objects.WindowDC, &session.State.ScreenRect, session.Image.BackgroundBrush);
  session.Objects.ShownFrame = nullptr;
}

void RestartShowTimer(HWND window, UINT interval) {
  KillTimer(window, SHOW_TIMER);
  SetTimer(window, SHOW_TIMER, interval, nullptr);
}

void RestartWithDelay(HWND window) {
  const auto delay = static_cast<std::uint16_t>(TheShowSettings.DelayMs);
  RestartShowTimer(window, delay != 0 ? delay : static_cast<UINT>(Random(50) + 1));
}

void StartSecondsTimer(ShowSession& session, HWND window) {
  session.Run.ElapsedSeconds = 0;
  KillTimer(window, SECONDS_TIMER);
  SetTimer(window, SECONDS_TIMER, 1000, nullptr);
}

void StartSecondsTimerIfDue(ShowSession& session, HWND window) {
  // A lone image has nothing to give way to: it stays until the saver ends.
  if (TheShowSettings.Seconds > 0 && TheImageList.Count > 1 && !TheSession.SingleEntryTest) {
    StartSecondsTimer(session, window);
  }
}

void StartImageEntry(ShowSession& session, HWND window) {
  ShowSettings& settings = TheShowSettings;
  LoadedImage& image = session.Image;
  ShowState& show = session.State;
  EntryObjects& objects = session.Objects;
  FrameTable& table = session.Frames;

  Reseed();
  if (!TheStartupValues.IsMadeSaver && settings.UseBuiltInImage) {
    settings.Flip = settings.Twirl = settings.Invert = settings.Floating = true;
    settings.Centered = settings.LeftRight = false;
  }
  table = FrameTable{};
  // A fresh record: every per-entry flag starts clear.
  image = LoadedImage{};
  image.PaletteBuffer.assign(PALETTE_BUFFER_SIZE, 0);
  show.FirstDraw = true;

  objects.WindowDC = GetWindowDC(window);
  objects.ImageDC = CreateCompatibleDC(objects.WindowDC);
  objects.CellDC = CreateCompatibleDC(objects.WindowDC);
  image.TrueColourDisplay = GetDeviceCaps(objects.WindowDC, BITSPIXEL) > 8;

  table.At(1, 1) = LoadImageBitmap(image, objects.WindowDC);
  if (table.At(1, 1) == nullptr) image.NotFound = true;

  show.FrameCount = 0;
  show.NoEffects = !AnyEffect();
  if (!image.NotFound && ExceedsPixelLimit(image)) {
    image.TooLarge = true;
  } else {
    image.TooLarge = false;
    if (!image.NotFound) show.EffectToStart = 1;
  }
  RestartShowTimer(window, 1);
  show.CellX = -1;
  show.CellY = -1;
  show.StepX = 0;
  show.StepY = 0;
  SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

namespace {

// Now and then the drift changes direction: one draw in 50, once the
// cycles are ready. A centred image stays put; left to right always
// travels right.
void MaybeChangeDrift(ShowState& show, const ShowSettings& settings) {
  if (Random(50) == 5 && show.FramesReady) {
    show.StepX = static_cast<std::int16_t>(Random(4) - 2);
    show.StepY = static_cast<std::int16_t>(Random(4) - 2);
    if (settings.Centered) show.StepX = show.StepY = 0;
    if (settings.LeftRight) {
      show.StepX = 2;
      show.StepY = 0;
    }
  }
}

// The entry's background with its messages, drawn on the first step
// (CellX is -1 until then).
void DrawBackgroundOnce(ShowSession& session) {
  session.State.CellX = 0;
  CreateBackgroundBrush(session.Image);
  ClearScreen(session);
  DrawMessages(session.Image, session.Objects.WindowDC);
}

// The first step of an image that loaded: the background, the cell's and
// the screen's off-screen bitmaps, a copy of the screen as the background
// the cell moves over, and the image held in the middle.
void FirstStep(ShowSession& session, const RECT& screen) {
  ShowState& show = session.State;
  EntryObjects& objects = session.Objects;
  DrawBackgroundOnce(session);
  objects.CellBitmap = CreateCompatibleBitmap(objects.WindowDC, show.CellWidth, show.CellHeight);
  objects.BackgroundBitmap =
      CreateCompatibleBitmap(objects.WindowDC, screen.right - screen.left, screen.bottom - screen.top);
  SelectObject(objects.ImageDC, objects.BackgroundBitmap);
  BitBlt(objects.ImageDC, 0, 0, screen.right, screen.bottom, objects.WindowDC, 0, 0, SRCCOPY);
  CentreCell(show);
  show.FrameCounter = 0;
  show.Holding = true;
}

// At the start of each cycle (frame 1): a held image may start cycling
// (one draw in 150), a cycling one may be held again (one in 3), and one
// draw in 5 picks another enabled effect for the next cycles.
void DecideAtCycleStart(HWND window, ShowState& show) {
  Reseed();
  if (show.Holding) {
    if (Random(150) == 1) {
      show.Holding = false;
      show.CycleStartTick = GetTickCount();
    }
  } else if (Random(3) == 1) {
    show.Holding = true;
    show.HoldStartTick = GetTickCount();
    RestartShowTimer(window, 1);
  }
  if (Random(5) == 1 && show.FramesReady && !show.NoEffects) {
    int effect = 0;
    do {
      effect = Random(6) + 1;
    } while (!EffectEnabled(show, effect));
    show.EffectToStart = static_cast<std::int16_t>(effect);
    RestartWithDelay(window);
  }
}

// Moves the frame counter on: an entry without effects always shows
// frame 1; an entry without cycles yet is held.
void AdvanceFrame(ShowState& show) {
  if (show.FrameCount == 0) show.Holding = true;
  if (show.NoEffects) {
    show.FrameCounter = 1;
  } else {
    ++show.FrameCounter;
  }
}

// While the cycles are being computed the image jumps to a random place
// on a cleared screen at each step, as a sign of work going on.
void JumpWhileComputing(ShowSession& session, const RECT& screen) {
  ShowState& show = session.State;
  show.FrameCounter = 1;
  ClearScreen(session);
  DrawMessages(session.Image, session.Objects.WindowDC);
  show.CellX = static_cast<std::int16_t>(Random(screen.right / 2));
  show.CellY = static_cast<std::int16_t>(Random(screen.bottom));
}

// Wraps the counter at the end of a cycle, and switches between holding
// and cycling: a cycle running for HOLD_MS is held, a hold of HOLD_MS ends.
void HoldAndCycle(HWND window, ShowState& show) {
  const DWORD now = GetTickCount();
  if (show.FrameCount == 0) {
    if (show.FrameCounter >= show.NextFrame - 1) show.FrameCounter = 1;
  } else if (show.FrameCounter > show.FrameCount) {
    show.FrameCounter = 1;
    if (!show.Holding && now - show.CycleStartTick > HOLD_MS) {
      show.Holding = true;
      show.HoldStartTick = now;
      RestartShowTimer(window, 1);
    }
  }
  if (show.Holding && show.FramesReady) {
    if (now - show.HoldStartTick > HOLD_MS) {
      show.CycleStartTick = now;
      show.Holding = false;
      RestartWithDelay(window);
    }
    if (show.Holding) show.FrameCounter = 1;
  }
}

// True when the picture fits the screen's extent with less than a pixel
// to spare each side (a photo fitted to the screen): the bounce would set
// its cell, 2 pixels wider each side, on the far edge and push the
// picture's own edge off the screen at every step. Such a cell has no
// room to move on that axis.
bool NoRoomToMove(int cellSize, int extent) {
  const int picture = cellSize - 4;
  return picture <= extent && picture > extent - 2;
}

// Moves the cell by its step and bounces it off the screen's edges. Left
// to right starts a new line below at the right edge (at the top again
// past the bottom), on a cleared screen. On an axis where the cell has no
// room to move it stays centred, the picture wholly on the screen.
void DriftAndBounce(ShowSession& session, const ShowSettings& settings, const RECT& screen) {
  ShowState& show = session.State;
  show.CellX = static_cast<std::int16_t>(show.CellX + show.StepX);
  show.CellY = static_cast<std::int16_t>(show.CellY + show.StepY);
  const bool pinX = NoRoomToMove(show.CellWidth, screen.right);
  const bool pinY = NoRoomToMove(show.CellHeight, screen.bottom);
  if (pinX) show.CellX = static_cast<std::int16_t>(screen.right / 2 - show.CellWidth / 2);
  if (pinY) show.CellY = static_cast<std::int16_t>(screen.bottom / 2 - show.CellHeight / 2);
  if (show.CellX < 0 && !pinX) {
    show.CellX = 0;
    show.StepX = static_cast<std::int16_t>(-show.StepX);
  }
  if (show.CellY < 0 && !pinY) {
    show.CellY = 0;
    show.StepY = static_cast<std::int16_t>(-show.StepY);
  }
  if (show.CellX + show.CellWidth > screen.right && !pinX) {
    show.CellX = static_cast<std::int16_t>(screen.right - show.CellWidth);
    show.StepX = static_cast<std::int16_t>(-show.StepX);
    if (settings.LeftRight) {
      show.StepX = 2;
      show.CellY = static_cast<std::int16_t>(show.CellY + show.CellHeight);
      if (show.CellY + show.CellHeight > screen.bottom) show.CellY = 0;
      if (pinY) show.CellY = static_cast<std::int16_t>(screen.bottom / 2 - show.CellHeight / 2);
      show.CellX = 0;
      ClearScreen(session);
    }
  }
  if (show.CellY + show.CellHeight > screen.bottom && !pinY) {
    show.CellY = static_cast<std::int16_t>(screen.bottom - show.CellHeight);
    show.StepY = static_cast<std::int16_t>(-show.StepY);
  }
}

// True when frame fills the whole cell inside its 2-pixel border, so that
// only the border shows of what lies under it.
bool CoversCellInside(HBITMAP frame, const ShowState& show) {
  BITMAP size{};
  if (frame == nullptr || GetObject(frame, sizeof size, &size) != static_cast<int>(sizeof size)) return false;
  return size.bmWidth >= show.CellWidth - 4 && size.bmHeight >= show.CellHeight - 4;
}

// The cell's 2-pixel border as four strips, in cell coordinates (a cell
// is at least 5 pixels each way: a frame and its border).
std::array<RECT, 4> CellBorderStrips(const ShowState& show) {
  const int width = show.CellWidth;
  const int height = show.CellHeight;
  return {{{0, 0, width, 2}, {0, height - 2, width, height}, {0, 2, 2, height - 2}, {width - 2, 2, width, height - 2}}};
}

// The background at the cell's place at into the cell: only its border
// when the frame drawn next covers the rest, which saves copying a whole
// picture's worth of pixels every step.
void CopyBackgroundIntoCell(const ShowState& show, POINT at, EntryObjects& objects, bool borderOnly) {
  objects.CellBorderOwed = false;
  if (!borderOnly) {
    objects.CellWrittenFrame = nullptr;
    BitBlt(objects.CellDC, 0, 0, show.CellWidth, show.CellHeight, objects.ImageDC, at.x, at.y, SRCCOPY);
    return;
  }
  for (const RECT& r : CellBorderStrips(show)) {
    BitBlt(objects.CellDC, r.left, r.top, r.right - r.left, r.bottom - r.top, objects.ImageDC, at.x + r.left,
           at.y + r.top, SRCCOPY);
  }
}

// Copies into the cell the border it stands for, when it holds it not yet.
void FillCellBorder(const ShowState& show, EntryObjects& objects) {
  if (!objects.CellBorderOwed) return;
  objects.CellBorderOwed = false;
  if (objects.CellDC == nullptr || objects.ImageDC == nullptr || objects.CellBitmap == nullptr ||
      objects.BackgroundBitmap == nullptr) {
    return;
  }
  SelectObject(objects.CellDC, objects.CellBitmap);
  SelectObject(objects.ImageDC, objects.BackgroundBitmap);
  CopyBackgroundIntoCell(show, objects.CellBorderAt, objects, true);
}

}  // namespace

void FillCellInside(ShowSession& session, HBITMAP going) {
  EntryObjects& objects = session.Objects;
  // A bitmap that goes may leave its handle to a new one: the screen is
  // no longer known to show it.
  if (going == nullptr || objects.ShownFrame == going) objects.ShownFrame = nullptr;
  if (going != nullptr && objects.CellWrittenFrame == going) objects.CellWrittenFrame = nullptr;
  if (going == nullptr || going == objects.BackgroundBitmap) {
    FillCellBorder(session.State, objects);
    if (objects.BackgroundBitmap) SelectObject(objects.ImageDC, objects.BackgroundBitmap);
  }
  const HBITMAP frame = objects.CellInsideFrame;
  if (frame == nullptr || (going != nullptr && going != frame)) return;
  objects.CellInsideFrame = nullptr;
  if (objects.CellDC == nullptr || objects.ImageDC == nullptr || objects.CellBitmap == nullptr) return;
  const ShowState& show = session.State;
  SelectObject(objects.CellDC, objects.CellBitmap);
  SelectObject(objects.ImageDC, frame);
  BitBlt(objects.CellDC, 2, 2, show.CellWidth - 4, show.CellHeight - 4, objects.ImageDC, 0, 0, SRCCOPY);
  objects.CellWrittenFrame = frame;
  if (objects.BackgroundBitmap) SelectObject(objects.ImageDC, objects.BackgroundBitmap);
}

namespace {

// Shows frame of the active row in the cell: a 2-pixel border of the
// background at the cell's place around the frame, so a moving cell wipes
// its own trail. A frame that covers the cell's inside goes straight onto
// the screen beside the cell's border; any other is drawn into the cell
// and the cell onto the screen.
void DrawCell(ShowSession& session, int frame) {
  ShowState& show = session.State;
  EntryObjects& objects = session.Objects;
  // A compressed bitmap has no effect frames.
  if (session.Image.ColourCount == 3) frame = 1;
  HBITMAP drawn = session.Frames.At(ACTIVE_ROW, frame >= 1 && frame <= FRAMES_PER_CYCLE ? frame : 1);
  SelectObject(objects.ImageDC, objects.BackgroundBitmap);
  SelectObject(objects.CellDC, objects.CellBitmap);
  RealizeImagePalette(session.Image, objects.WindowDC);
  const bool covers = CoversCellInside(drawn, show);
  // Only a frame that covers the inside leaves the cell's own inside unread.
  if (!covers) FillCellInside(session);
  // The border is the background at the cell's place now; a cell drawn
  // without it keeps the border it last had.
  const bool borderNow = show.FramesReady || show.FirstDraw;
  if (borderNow && !covers) CopyBackgroundIntoCell(show, POINT{show.CellX, show.CellY}, objects, false);
  show.FirstDraw = false;
  const int width = show.CellWidth;
  const int height = show.CellHeight;
  if (covers) {
    // The screen shows this already: a picture that stands still (centred,
    // or drifting by no pixels) costs nothing to show again.
    const POINT at{show.CellX, show.CellY};
    if (objects.ShownFrame == drawn && objects.ShownAt.x == at.x && objects.ShownAt.y == at.y) {
      SelectObject(objects.ImageDC, drawn);
      objects.CellInsideFrame = objects.CellWrittenFrame == drawn ? nullptr : drawn;
      if (borderNow) {
        objects.CellBorderOwed = true;
        objects.CellBorderAt = at;
      }
      return;
    }
    if (!borderNow && show.NoEffects) {
      // An image without effects keeps the border of its first drawing
      // and its first frame: the cell is the same at every step. Written
      // once, it is drawn whole, and a display that keeps pictures copies
      // it there by itself.
      FillCellBorder(session.State, objects);
      SelectObject(objects.ImageDC, drawn);
      if (objects.CellWrittenFrame != drawn) {
        BitBlt(objects.CellDC, 2, 2, width - 4, height - 4, objects.ImageDC, 0, 0, SRCCOPY);
        objects.CellWrittenFrame = drawn;
      }
      objects.CellInsideFrame = nullptr;
      BitBlt(objects.WindowDC, show.CellX, show.CellY, width, height, objects.CellDC, 0, 0, SRCCOPY);
      objects.ShownFrame = drawn;
      objects.ShownAt = at;
      return;
    }
    // The cell's border and, inside it, the frame, each straight onto the
    // screen: the pixels the cell would show, without copying the frame or
    // the border into it first (the border comes from the background).
    if (borderNow) {
      for (const RECT& r : CellBorderStrips(show)) {
        BitBlt(objects.WindowDC, show.CellX + r.left, show.CellY + r.top, r.right - r.left, r.bottom - r.top,
               objects.ImageDC, show.CellX + r.left, show.CellY + r.top, SRCCOPY);
      }
      objects.CellBorderOwed = true;
      objects.CellBorderAt = at;
    } else if (objects.CellBorderOwed && objects.BackgroundBitmap != nullptr) {
      // The border the cell stands for, from the background at its place:
      // the cell stays unwritten (a cell of a photo's size holds no pixels
      // until something needs its own).
      const POINT from = objects.CellBorderAt;
      for (const RECT& r : CellBorderStrips(show)) {
        BitBlt(objects.WindowDC, show.CellX + r.left, show.CellY + r.top, r.right - r.left, r.bottom - r.top,
               objects.ImageDC, from.x + r.left, from.y + r.top, SRCCOPY);
      }
    } else {
      FillCellBorder(session.State, objects);
      for (const RECT& r : CellBorderStrips(show)) {
        BitBlt(objects.WindowDC, show.CellX + r.left, show.CellY + r.top, r.right - r.left, r.bottom - r.top,
               objects.CellDC, r.left, r.top, SRCCOPY);
      }
    }
    SelectObject(objects.ImageDC, drawn);
    BitBlt(objects.WindowDC, show.CellX + 2, show.CellY + 2, width - 4, height - 4, objects.ImageDC, 0, 0, SRCCOPY);
    objects.CellInsideFrame = drawn;
    objects.ShownFrame = drawn;
    objects.ShownAt = at;
    return;
  }
  objects.ShownFrame = nullptr;
  if (drawn != nullptr) {
    SelectObject(objects.ImageDC, drawn);
    BitBlt(objects.CellDC, 2, 2, width - 4, height - 4, objects.ImageDC, 0, 0, SRCCOPY);
    objects.CellWrittenFrame = nullptr;
  }
  BitBlt(objects.WindowDC, show.CellX, show.CellY, width, height, objects.CellDC, 0, 0, SRCCOPY);
}

}  // namespace

void StepShow(ShowSession& session, HWND window) {
  ShowState& show = session.State;
  const LoadedImage& image = session.Image;
  const ShowSettings& settings = TheShowSettings;
  if (session.Run.ShowEnding) return;

  MaybeChangeDrift(show, settings);
  GetClientRect(window, &show.ScreenRect);
  const RECT& screen = show.ScreenRect;

  // An image that could not be shown leaves only its background and
  // message, drawn once.
  if (image.NotFound || image.TooLarge) {
    if (show.CellX == -1) DrawBackgroundOnce(session);
    return;
  }

  BITMAP frameOne{};
  GetObject(session.Frames.At(ACTIVE_ROW, 1), sizeof frameOne, &frameOne);
  show.CellWidth = static_cast<std::int16_t>(frameOne.bmWidth + 4);
  show.CellHeight = static_cast<std::int16_t>(frameOne.bmHeight + 4);
  if (show.CellX == -1) FirstStep(session, screen);

  if (show.FrameCounter == 1) DecideAtCycleStart(window, show);
  AdvanceFrame(show);
  if (!show.FramesReady && !show.FirstDraw && !show.NoEffects) JumpWhileComputing(session, screen);
  HoldAndCycle(window, show);
  const int frame = show.FrameCounter & 0xFF;
  DriftAndBounce(session, settings, screen);
  DrawCell(session, frame);
}

void ReleaseImageEntry(ShowSession& session) {
  LoadedImage& image = session.Image;
  EntryObjects& objects = session.Objects;
  // The memory DCs go first, so nothing they hold is selected when the
  // bitmaps are deleted.
  if (objects.ImageDC) DeleteDC(objects.ImageDC);
  if (objects.CellDC) DeleteDC(objects.CellDC);
  objects.ImageDC = objects.CellDC = nullptr;

  image.ImageBlock.clear();
  image.ImageBlock.shrink_to_fit();
  image.HasBlock = false;
  image.PaletteBuffer.clear();
  Delete(image.ImagePalette);

  std::set<HBITMAP> distinct;
  for (int row = 1; row <= EFFECT_ROWS; ++row) {
    for (int frame = 1; frame <= 9; ++frame) {
      if (HBITMAP b = session.Frames.At(row, frame)) distinct.insert(b);
    }
  }
  for (HBITMAP b : distinct) DeleteObject(b);
  session.Frames = FrameTable{};
  ReleaseEffectBuffers(session);

  Delete(objects.BackgroundBitmap);
  Delete(objects.CellBitmap);
  objects.CellInsideFrame = nullptr;
  objects.CellBorderOwed = false;
  objects.CellWrittenFrame = nullptr;
  objects.ShownFrame = nullptr;
}

void EndShownEntry(ShowSession& session, HWND window, bool isMovie) {
  if (window) {
    KillTimer(window, SHOW_TIMER);
    KillTimer(window, SECONDS_TIMER);
  }
  EntryObjects& objects = session.Objects;
  if (objects.WindowDC) ReleaseDC(window, objects.WindowDC);
  objects.WindowDC = nullptr;
  Delete(session.Image.BackgroundBrush);
  if (!isMovie) ReleaseImageEntry(session);
}
