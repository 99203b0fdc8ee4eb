// The show's session: the loaded bitmap of the current entry, the state of
// the slide-show step, the effect frame table and buffers, the drawing
// objects one entry holds, what the saver window's lifecycle shares with
// the show. The show's operations are handed the session they work on;
// the saver window holds the program's one, and a test makes its own.
#pragma once

#include "platform/kernel/WinTypes.h"
#include "render/EffectLimits.h"
#include "render/FrameBuffers.h"

#include <array>
#include <cstdint>
#include <vector>

constexpr std::size_t HUGE_READ_CHUNK = 16384;
constexpr std::size_t PALETTE_BUFFER_SIZE = 2000;

// The bitmap of the current entry: the bytes after its 14-byte file header.
struct LoadedImage {
  std::vector<std::uint8_t> ImageBlock;  // information header, colour table, pixels
  bool HasBlock = false;
  bool FromPhoto = false;  // decoded from a photo and fitted to the screen
  std::uint32_t DibSize = 0;
  std::uint32_t BitsOffset = 0;  // biSize + 4 x colour-table entries
  std::uint16_t BitCount = 0;
  std::int32_t ColourCount = 0;  // capped to 256; 3 for a compressed bitmap
  HPALETTE ImagePalette = nullptr;
  std::uint16_t BackIndex = 0;
  std::array<std::uint8_t, 3> BackTriple{};  // blue, green, red
  HBRUSH BackgroundBrush = nullptr;
  std::vector<std::uint8_t> PaletteBuffer;  // the LOGPALETTE, PALETTE_BUFFER_SIZE bytes
  bool NotFound = false;
  bool TooLarge = false;
  bool TrueColourDisplay = false;

  const std::uint8_t* ImageBits() const { return ImageBlock.data() + BitsOffset; }
  // Bytes of pixel data actually read (none when the offset lies beyond).
  std::size_t PixelBytes() const {
    return BitsOffset < ImageBlock.size() ? ImageBlock.size() - BitsOffset : 0;
  }
};

struct ShowState {
  std::int16_t CellX = -1;
  std::int16_t CellY = -1;
  std::int16_t StepX = 0;
  std::int16_t StepY = 0;
  std::int16_t CellWidth = 0;
  std::int16_t CellHeight = 0;
  std::int16_t FrameCounter = 0;
  std::int16_t FrameCount = 0;
  bool FramesReady = false;
  bool Holding = false;
  DWORD CycleStartTick = 0;
  DWORD HoldStartTick = 0;
  bool FirstDraw = false;
  std::int16_t EffectToStart = 0;
  std::int16_t ComputingEffect = 0;
  std::int16_t NextFrame = 0;
  bool NoEffects = false;
  RECT ScreenRect;
};

// Rows 1 to 6: the 16-frame cycle of each effect; row 7: the active row.
// Index [row][frame] with both counted from 1.
struct FrameTable {
  std::array<std::array<HBITMAP, FRAMES_PER_CYCLE + 1>, ACTIVE_ROW + 1> Frames{};
  HBITMAP& At(int row, int frame) { return Frames[static_cast<std::size_t>(row)][static_cast<std::size_t>(frame)]; }
};

// The drawing objects of the current entry; each is released once.
struct EntryObjects {
  HDC WindowDC = nullptr;
  HDC ImageDC = nullptr;
  HDC CellDC = nullptr;
  HBITMAP BackgroundBitmap = nullptr;
  HBITMAP CellBitmap = nullptr;
  // The frame whose pixels the cell's inside holds, drawn straight onto
  // the screen and not yet copied into the cell (null: the cell holds its
  // own pixels).
  HBITMAP CellInsideFrame = nullptr;
  // The cell's border stands for the background at CellBorderAt, drawn
  // straight onto the screen and not yet copied into the cell.
  bool CellBorderOwed = false;
  POINT CellBorderAt{};
  // The frame the cell's inside holds, copied into it whole (null: the
  // inside holds anything else).
  HBITMAP CellWrittenFrame = nullptr;
  // The frame the screen shows straight from its bitmap, and the cell's
  // place then: a step that would draw the same frame at the same place
  // draws nothing (null: the screen may show anything there).
  HBITMAP ShownFrame = nullptr;
  POINT ShownAt{};
};

// What the saver window's lifecycle shares with the show: the saver is
// ending (nothing more is drawn), and the ticks of timer 4 since it was
// last started.
struct ShowRun {
  bool ShowEnding = false;
  std::int16_t ElapsedSeconds = 0;
};

struct ShowSession {
  LoadedImage Image;
  ShowState State;
  FrameTable Frames;
  FrameBuffers Buffers;
  EntryObjects Objects;
  ShowRun Run;
};

// Gives session its start values and drops the photo decoded ahead for
// the entry after the current one.
void ResetShowSession(ShowSession& session);
