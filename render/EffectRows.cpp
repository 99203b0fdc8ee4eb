/*
 * Computes a pass row of an effect frame as whole lines of bytes, writing picture row y and its
 * mirror h - y + 1 together. The constructor finds which pass position writes each column last and
 * which source column it takes, and plans the wipe. Byte gathers and the fade's draws wait until
 * ComputeRow first meets an effect that uses them. ComputeRow then picks the source rows and hands
 * the lines to the copy, fill, gather, mask or run helpers. Rows must come in ascending y, because
 * in an even height the last one writes over the middle pair.
 */
#include "render/EffectRows.h"

#include "render/EffectId.h"
#include "render/LineBlend.h"
#include "render/Random.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

// index counts from 0 while columns count from 1, so column 1 is index 0 and lies in the high
// half.
std::uint8_t Nibble(const std::uint8_t* line, std::int32_t index) {
  const std::uint8_t byte = line[index / 2];
  return (index % 2 == 0) ? static_cast<std::uint8_t>(byte >> 4) : (byte & 0x0F);
}

// The high half of to's byte from value, the low half (no pixel) kept.
void PutHighHalf(std::uint8_t& to, std::uint8_t value) {
  to = static_cast<std::uint8_t>((to & 0x0F) | (value & 0xF0));
}

}  // namespace

RowPlan::RowPlan(const FrameInput& input)
    : layout_(input.Layout), bits_(input.ImageBits), geometry_(input.Geometry), frame_(input.Frame) {
  const std::int32_t w = layout_.Width;
  const auto columns = static_cast<std::size_t>(w);
  const bool nibbles = layout_.BitCount == 4;
  // Counts whole bytes only. At 4 bits, width 5 gives 2 bytes, and the fifth pixel is the half
  // tail in the third.
  lineBytes_ = nibbles ? columns / 2 : columns * layout_.BytesPerPixel();
  halfTail_ = nibbles && w % 2 != 0;
  const std::size_t maskBytes = lineBytes_ + (halfTail_ ? 1 : 0);
  backLine_.resize(maskBytes);
  if (nibbles) {
    // Multiplying by 0x11 puts the index in both halves: 5 becomes 0x55.
    std::fill(backLine_.begin(), backLine_.end(), static_cast<std::uint8_t>((layout_.BackIndex & 0x0F) * 0x11));
  } else if (layout_.BitCount == 24) {
    for (std::size_t i = 0; i < columns; ++i) std::memcpy(&backLine_[3 * i], layout_.BackTriple.data(), 3);
  } else {
    std::fill(backLine_.begin(), backLine_.end(), layout_.BackIndex);
  }

  const std::int32_t lastPosition = geometry_.HalfWidth + 1;
  const std::int64_t wipeEdge = WipeEdge(frame_, w);
  const bool wipeAll = frame_ == 9;
  std::vector<std::uint8_t> wipeOut(columns);
  winner_.resize(columns);
  lowerMap_.resize(columns);
  upperMap_.resize(columns);
  std::vector<std::int32_t> positionSource(static_cast<std::size_t>(lastPosition) + 1);
  for (std::int32_t position = 1; position <= lastPosition; ++position) {
    positionSource[static_cast<std::size_t>(position)] = SourceColumn(geometry_, position);
  }
  for (std::int32_t column = 1; column <= w; ++column) {
    // Column x is written directly by position x and mirrored by position
    // w - x + 1; the later position stands.
    const std::int32_t direct = column <= lastPosition ? column : 0;
    // A side that no position reaches counts as 0. In width 4 the last position is 3: column 2 is
    // written directly by 2 and mirrored by 3, so 3 stands. In width 5, position 3 writes column 3
    // both ways, the tie handled below.
    const std::int32_t mirrored = w - column + 1 <= lastPosition ? w - column + 1 : 0;
    const std::int32_t position = std::max(direct, mirrored);
    const auto i = static_cast<std::size_t>(column - 1);
    winner_[i] = position;
    const std::int32_t sx = positionSource[static_cast<std::size_t>(position)];
    // Real columns count from 1, which leaves 0 free to mean background in both maps.
    const bool out = sx < 1 || sx > w;
    const std::int32_t sourceDirect = out ? 0 : sx;
    const std::int32_t sourceMirrored = out ? 0 : w - sx + 1;
    if (direct > mirrored) {
      lowerMap_[i] = upperMap_[i] = sourceDirect;
    } else if (mirrored > direct) {
      lowerMap_[i] = upperMap_[i] = sourceMirrored;
    } else {
      // Only the middle column of an odd width ties. Its lower line ends with the mirrored copy
      // and its upper line with the direct one, so the maps can differ there alone.
      lowerMap_[i] = sourceMirrored;
      upperMap_[i] = sourceDirect;
    }
    // The right side's copies come after the left side's.
    wipeOut[i] = direct > mirrored ? (position < wipeEdge || wipeAll) : (position > w - wipeEdge || wipeAll);
  }
  // An even width has no tie, so its maps agree and one gather serves both lines.
  sameMaps_ = lowerMap_ == upperMap_;
  if (nibbles) {
    // Two pixels share a byte at 4 bits, so runs of bytes cannot part them: a mask is made and
    // wipeRuns_ stays empty.
    MakeKeep(wipeKeep_, [&](std::size_t i) { return wipeOut[i]; });
    return;
  }
  // The wipe leaves a line in a few stretches of picture and background.
  const std::size_t pixel = layout_.BytesPerPixel();
  for (std::size_t i = 0; i < columns;) {
    std::size_t end = i + 1;
    while (end < columns && wipeOut[end] == wipeOut[i]) ++end;
    // Start and length are in bytes: three 24-bit columns with wipeOut 0, 0, 1 give a picture run
    // of 6 bytes at 0 and a background run of 3 at 6.
    wipeRuns_.push_back({i * pixel, (end - i) * pixel, !wipeOut[i]});
    i = end;
  }
}

void RowPlan::PlanMapGathers() {
  mapsPlanned_ = true;
  // At 4 bits GatherLine reads the maps pixel by pixel and needs no byte gather.
  if (layout_.BitCount == 4) return;
  const auto sourceByte = [&](const std::vector<std::int32_t>& map) {
    std::vector<std::int32_t> bytes(map.size());
    const auto step = static_cast<std::int32_t>(layout_.BytesPerPixel());
    // The offset of the pixel's first byte, or -1 for background. Column 4 at 24 bits gives 9, and
    // PixelGather adds bytes 10 and 11.
    for (std::size_t i = 0; i < map.size(); ++i) bytes[i] = map[i] == 0 ? -1 : (map[i] - 1) * step;
    return bytes;
  };
  upperGather_ = PixelGather(sourceByte(upperMap_), 1, lineBytes_);
  if (!sameMaps_) lowerGather_ = PixelGather(sourceByte(lowerMap_), 1, lineBytes_);
}

void RowPlan::PlanFadeGather() {
  fadePlanned_ = true;
  // The draws of the whole frame in pass order, made at once: a row's
  // draws are then read long after they were stored, never stalling on
  // stores still in flight. Padded for the last row's shuffle windows.
  const auto positions = static_cast<std::size_t>(geometry_.HalfWidth) + 1;
  const auto rows = static_cast<std::size_t>(geometry_.HalfHeight) + 1;
  // From frame 8 on every draw (0 to 8) is at most the frame: all background.
  fadeAll_ = frame_ >= 8;
  if (fadeAll_) {
    // The count is the same as the number of draws the other branch makes for a frame.
    RandomSkip(positions * rows);
    return;
  }
  // Index 0 stays unused, so that positions counted from 1 index a row's draws directly. With 3
  // positions a row, row 2 starts at offset 3 and its first draw is at index 4.
  fadeDraws_.assign(positions * rows + 16, 0);
  RandomAboveMask(9, frame_, positions * rows, fadeDraws_.data() + 1);
  // A draw for all bytes of a pixel.
  if (layout_.BitCount != 4) fadeGather_ = PixelGather(winner_, 0, positions + 16);
}

// Spreads a source per pixel over the pixel's bytes. Step 1 gives consecutive bytes, as picture
// data needs; step 0 gives each byte the same source, so that one fade draw decides the whole
// pixel. A negative entry becomes -1 for all its bytes.
LineGather RowPlan::PixelGather(const std::vector<std::int32_t>& perPixel, std::int32_t step,
                                   std::size_t readable) const {
  const std::size_t pixel = layout_.BytesPerPixel();
  std::vector<std::int32_t> sources(lineBytes_);
  for (std::size_t i = 0; i < perPixel.size(); ++i) {
    for (std::size_t k = 0; k < pixel; ++k) {
      sources[pixel * i + k] = perPixel[i] < 0 ? -1 : perPixel[i] + step * static_cast<std::int32_t>(k);
    }
  }
  return LineGather(std::move(sources), backLine_, readable);
}

// Set bits in keep take the picture, clear bits the background. out must give exactly 0 or 1: a 2
// would leave a mask of 0x01 and mix the two.
template <class Out>
void RowPlan::MakeKeep(std::vector<std::uint8_t>& keep, Out out) const {
  const auto columns = static_cast<std::size_t>(layout_.Width);
  keep.resize(lineBytes_ + (halfTail_ ? 1 : 0));
  std::uint8_t* mask = keep.data();
  // out(i) is 0 or 1, so out(i) - 1 is 0xFF for a pixel that stays.
  if (layout_.BitCount == 4) {
    // The halves are or-ed in, and fadeKeep_ is used again for each row, so old bits must go
    // first.
    std::fill(keep.begin(), keep.end(), 0);
    for (std::size_t i = 0; i < columns; ++i) {
      mask[i / 2] |= static_cast<std::uint8_t>((out(i) - 1) & ((i % 2 == 0) ? 0xF0 : 0x0F));
    }
  } else if (layout_.BitCount == 24) {
    for (std::size_t i = 0; i < columns; ++i) {
      const auto stays = static_cast<std::uint8_t>(out(i) - 1);
      mask[3 * i] = mask[3 * i + 1] = mask[3 * i + 2] = stays;
    }
  } else {
    for (std::size_t i = 0; i < columns; ++i) mask[i] = static_cast<std::uint8_t>(out(i) - 1);
  }
}

// row must lie within 1 .. Height before the cast; the callers test any row that was scaled or
// shifted.
const std::uint8_t* RowPlan::SourceLine(std::int64_t row) const {
  return bits_ + layout_.Offset(1, static_cast<std::int32_t>(row));
}

std::uint8_t* RowPlan::FrameLine(std::uint8_t* frame, std::int32_t row) const {
  return frame + layout_.Offset(1, row);
}

void RowPlan::CopyLine(std::uint8_t* to, const std::uint8_t* from) const {
  std::memcpy(to, from, lineBytes_);
  if (halfTail_) PutHighHalf(to[lineBytes_], from[lineBytes_]);
}

void RowPlan::FillLine(std::uint8_t* to) const {
  // One byte repeated but for 24 bits: a store stream without a read one.
  if (layout_.BitCount == 24) {
    std::memcpy(to, backLine_.data(), lineBytes_);
  } else {
    std::memset(to, backLine_[0], lineBytes_);
  }
  if (halfTail_) PutHighHalf(to[lineBytes_], backLine_[lineBytes_]);
}

void RowPlan::GatherLine(std::uint8_t* to, const std::uint8_t* from, const std::vector<std::int32_t>& map,
                         const LineGather& gather) const {
  if (layout_.BitCount != 4) {
    gather.Apply(to, from);
    return;
  }
  const std::int32_t* source = map.data();
  const auto value = [&](std::int32_t i) {
    // Map entries count from 1 and Nibble's index from 0.
    return source[i] ? Nibble(from, source[i] - 1) : static_cast<std::uint8_t>(layout_.BackIndex & 0x0F);
  };
  const std::int32_t pairs = layout_.Width / 2;
  for (std::int32_t j = 0; j < pairs; ++j) to[j] = static_cast<std::uint8_t>((value(2 * j) << 4) | value(2 * j + 1));
  // value returns a low half, while PutHighHalf takes the high one, hence the shift.
  if (halfTail_) PutHighHalf(to[pairs], static_cast<std::uint8_t>(value(layout_.Width - 1) << 4));
}

void RowPlan::GatherLines(bool lower, std::uint8_t* lowerLine, const std::uint8_t* lowerSource,
                          std::uint8_t* upperLine, const std::uint8_t* upperSource) const {
  if (lower && sameMaps_ && layout_.BitCount != 4) {
    upperGather_.ApplyTwice(lowerLine, lowerSource, upperLine, upperSource);
    return;
  }
  // The lower line goes first and the upper one last, the order in which a position's copies are
  // made.
  if (lower) GatherLine(lowerLine, lowerSource, lowerMap_, sameMaps_ ? upperGather_ : lowerGather_);
  GatherLine(upperLine, upperSource, upperMap_, upperGather_);
}

void RowPlan::MaskLine(std::uint8_t* to, const std::uint8_t* from, const std::vector<std::uint8_t>& keep) const {
  BlendLine(to, from, backLine_.data(), keep.data(), lineBytes_);
  if (halfTail_) {
    const std::size_t j = lineBytes_;
    // The same blend for the tail pixel: keep is 0xF0 for the picture and 0 for the background.
    PutHighHalf(to[j], static_cast<std::uint8_t>((from[j] & keep[j]) | (backLine_[j] & ~keep[j])));
  }
}

// The runs join end to end over the whole line, so no byte keeps its old value. There is no half
// tail to add, as runs exist only at whole-byte depths.
void RowPlan::RunLine(std::uint8_t* to, const std::uint8_t* from, const std::vector<Run>& runs) const {
  for (const Run& run : runs) {
    std::memcpy(to + run.Start, (run.Image ? from : backLine_.data()) + run.Start, run.Bytes);
  }
}

void RowPlan::CopyOrFill(std::uint8_t* to, std::int64_t sourceRow) const {
  // Tested while still 64 bits wide, before SourceLine narrows the row.
  if (sourceRow < 1 || sourceRow > layout_.Height) {
    FillLine(to);
  } else {
    CopyLine(to, SourceLine(sourceRow));
  }
}

// y runs from 1 to HalfHeight + 1, which EffectPass checks beforehand. With height 5, y = 3 is its
// own mirror and only the upper line is written; with height 4, y = 3 writes rows 3 and 2. An
// effect outside the six writes nothing.
void RowPlan::ComputeRow(int effect, std::int32_t y, std::uint8_t* frame) {
  const std::int32_t h = layout_.Height;
  const std::int32_t my = h - y + 1;
  // The middle row of an odd height is written by both halves of each
  // position; the upper half's copies come last.
  const bool lower = y != my;
  std::uint8_t* lowerLine = FrameLine(frame, y);
  std::uint8_t* upperLine = FrameLine(frame, my);
  if ((effect == Twirl || effect == Invert) && !mapsPlanned_) PlanMapGathers();
  if (effect == FadeOut && !fadePlanned_) PlanFadeGather();
  switch (effect) {
    case Twirl:
      GatherLines(lower, lowerLine, SourceLine(y), upperLine, SourceLine(my));
      break;
    case Flip: {
      const std::int32_t sy = SourceRow(geometry_, y);
      if (lower) CopyOrFill(lowerLine, sy);
      // SourceRow stays within 0 .. h + 1, and mirroring swaps those two ends, so both lines fall
      // outside the picture together.
      CopyOrFill(upperLine, h - sy + 1);
      break;
    }
    case Invert: {
      const std::int32_t sy = SourceRow(geometry_, y);
      // GatherLines does not test its sources, so a row outside the picture must be filled here.
      if (sy < 1 || sy > h) {
        if (lower) FillLine(lowerLine);
        FillLine(upperLine);
      } else {
        GatherLines(lower, lowerLine, SourceLine(sy), upperLine, SourceLine(h - sy + 1));
      }
      break;
    }
    case FadeOut: {
      // One draw per position, in the order of the pass: those of row y
      // start at its first position (index 1 of the row's draws).
      const auto positions = static_cast<std::size_t>(geometry_.HalfWidth) + 1;
      if (fadeAll_) {
        if (lower) FillLine(lowerLine);
        FillLine(upperLine);
        break;
      }
      // Points one before the row's first draw, as winner_ holds positions from 1.
      const std::uint8_t* draws = fadeDraws_.data() + static_cast<std::size_t>(y - 1) * positions;
      if (layout_.BitCount == 4) {
        const std::int32_t* winner = winner_.data();
        // A zero mask byte is a draw no greater than the frame number, and turns the pixel to
        // background.
        MakeKeep(fadeKeep_, [&](std::size_t i) { return draws[winner[i]] == 0; });
        if (lower) MaskLine(lowerLine, SourceLine(y), fadeKeep_);
        MaskLine(upperLine, SourceLine(my), fadeKeep_);
      } else {
        // Upper comes first, so that a count of 1 leaves out the lower line when both are the
        // middle row.
        std::uint8_t* const lines[] = {upperLine, lowerLine};
        const std::uint8_t* const sources[] = {SourceLine(my), SourceLine(y)};
        fadeGather_.Select(draws, backLine_.data(), lower ? 2 : 1, lines, sources);
      }
      break;
    }
    case Wipe:
      if (layout_.BitCount == 4) {
        if (lower) MaskLine(lowerLine, SourceLine(y), wipeKeep_);
        MaskLine(upperLine, SourceLine(my), wipeKeep_);
      } else {
        if (lower) RunLine(lowerLine, SourceLine(y), wipeRuns_);
        RunLine(upperLine, SourceLine(my), wipeRuns_);
      }
      break;
    case DropOut:
      // The picture slides down by C rows. With height 80, frame 2 has C = 10: row 1 takes row 11,
      // while row 80 asks for row 90 and is filled. In frame 9 C is 80 and both lines are
      // background.
      if (lower) CopyOrFill(lowerLine, y + geometry_.C);
      CopyOrFill(upperLine, std::llabs(geometry_.C) + my);
      break;
    default:
      break;
  }
}
