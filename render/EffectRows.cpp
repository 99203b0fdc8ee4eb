#include "render/EffectRows.h"

#include "render/EffectId.h"
#include "render/Random.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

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
  lineBytes_ = nibbles ? columns / 2 : columns * layout_.BytesPerPixel();
  halfTail_ = nibbles && w % 2 != 0;
  const std::size_t maskBytes = lineBytes_ + (halfTail_ ? 1 : 0);
  backLine_.resize(maskBytes);
  if (nibbles) {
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
  for (std::int32_t column = 1; column <= w; ++column) {
    // Column x is written directly by position x and mirrored by position
    // w - x + 1; the later position stands.
    const std::int32_t direct = column <= lastPosition ? column : 0;
    const std::int32_t mirrored = w - column + 1 <= lastPosition ? w - column + 1 : 0;
    const std::int32_t position = std::max(direct, mirrored);
    const auto i = static_cast<std::size_t>(column - 1);
    winner_[i] = position;
    const std::int32_t sx = SourceColumn(geometry_, position);
    const bool out = sx < 1 || sx > w;
    const std::int32_t sourceDirect = out ? 0 : sx;
    const std::int32_t sourceMirrored = out ? 0 : w - sx + 1;
    if (direct > mirrored) {
      lowerMap_[i] = upperMap_[i] = sourceDirect;
    } else if (mirrored > direct) {
      lowerMap_[i] = upperMap_[i] = sourceMirrored;
    } else {
      lowerMap_[i] = sourceMirrored;
      upperMap_[i] = sourceDirect;
    }
    // The right side's copies come after the left side's.
    wipeOut[i] = direct > mirrored ? (position < wipeEdge || wipeAll) : (position > w - wipeEdge || wipeAll);
  }
  lowerRuns_ = MakeRuns(lowerMap_);
  upperRuns_ = MakeRuns(upperMap_);
  MakeKeep(wipeKeep_, [&](std::size_t i) { return wipeOut[i]; });
  fadeDraws_.resize(static_cast<std::size_t>(lastPosition) + 1);
}

template <class Out>
void RowPlan::MakeKeep(std::vector<std::uint8_t>& keep, Out out) const {
  const auto columns = static_cast<std::size_t>(layout_.Width);
  keep.resize(lineBytes_ + (halfTail_ ? 1 : 0));
  std::uint8_t* mask = keep.data();
  // out(i) is 0 or 1, so out(i) - 1 is 0xFF for a pixel that stays.
  if (layout_.BitCount == 4) {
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

std::vector<RowPlan::Run> RowPlan::MakeRuns(const std::vector<std::int32_t>& map) const {
  std::vector<Run> runs;
  for (std::int32_t i = 0; i < layout_.Width; ++i) {
    const bool image = map[static_cast<std::size_t>(i)] != 0;
    if (runs.empty() || runs.back().Image != image) runs.push_back({i, 0, image});
    ++runs.back().Count;
  }
  return runs;
}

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
  std::memcpy(to, backLine_.data(), lineBytes_);
  if (halfTail_) PutHighHalf(to[lineBytes_], backLine_[lineBytes_]);
}

void RowPlan::GatherLine(std::uint8_t* to, const std::uint8_t* from, const std::vector<std::int32_t>& map,
                         const std::vector<Run>& runs) const {
  const std::int32_t* source = map.data();
  if (layout_.BitCount == 4) {
    const auto value = [&](std::int32_t i) {
      return source[i] ? Nibble(from, source[i] - 1) : static_cast<std::uint8_t>(layout_.BackIndex & 0x0F);
    };
    const std::int32_t pairs = layout_.Width / 2;
    for (std::int32_t j = 0; j < pairs; ++j) to[j] = static_cast<std::uint8_t>((value(2 * j) << 4) | value(2 * j + 1));
    if (halfTail_) PutHighHalf(to[pairs], static_cast<std::uint8_t>(value(layout_.Width - 1) << 4));
    return;
  }
  const std::size_t bytes = layout_.BytesPerPixel();
  for (const Run& run : runs) {
    const auto start = static_cast<std::size_t>(run.Start);
    const auto end = start + static_cast<std::size_t>(run.Count);
    if (!run.Image) {
      std::memcpy(to + start * bytes, backLine_.data() + start * bytes, (end - start) * bytes);
    } else if (bytes == 3) {
      for (std::size_t i = start; i < end; ++i) {
        std::memcpy(to + 3 * i, from + 3 * static_cast<std::size_t>(source[i] - 1), 3);
      }
    } else {
      for (std::size_t i = start; i < end; ++i) to[i] = from[source[i] - 1];
    }
  }
}

void RowPlan::MaskLine(std::uint8_t* to, const std::uint8_t* from, const std::vector<std::uint8_t>& keep) const {
  // Locals throughout: a byte stored through to may alias any member, and
  // the loop would not be vectorised.
  const std::uint8_t* mask = keep.data();
  const std::uint8_t* back = backLine_.data();
  const std::size_t bytes = lineBytes_;
  for (std::size_t j = 0; j < bytes; ++j) {
    to[j] = static_cast<std::uint8_t>((from[j] & mask[j]) | (back[j] & ~mask[j]));
  }
  if (halfTail_) {
    const std::size_t j = lineBytes_;
    PutHighHalf(to[j], static_cast<std::uint8_t>((from[j] & mask[j]) | (back[j] & ~mask[j])));
  }
}

void RowPlan::CopyOrFill(std::uint8_t* to, std::int64_t sourceRow) const {
  if (sourceRow < 1 || sourceRow > layout_.Height) {
    FillLine(to);
  } else {
    CopyLine(to, SourceLine(sourceRow));
  }
}

void RowPlan::ComputeRow(int effect, std::int32_t y, std::uint8_t* frame) {
  const std::int32_t h = layout_.Height;
  const std::int32_t my = h - y + 1;
  // The middle row of an odd height is written by both halves of each
  // position; the upper half's copies come last.
  const bool lower = y != my;
  std::uint8_t* lowerLine = FrameLine(frame, y);
  std::uint8_t* upperLine = FrameLine(frame, my);
  switch (effect) {
    case Twirl:
      if (lower) GatherLine(lowerLine, SourceLine(y), lowerMap_, lowerRuns_);
      GatherLine(upperLine, SourceLine(my), upperMap_, upperRuns_);
      break;
    case Flip: {
      const std::int32_t sy = SourceRow(geometry_, y);
      if (lower) CopyOrFill(lowerLine, sy);
      CopyOrFill(upperLine, h - sy + 1);
      break;
    }
    case Invert: {
      const std::int32_t sy = SourceRow(geometry_, y);
      if (sy < 1 || sy > h) {
        if (lower) FillLine(lowerLine);
        FillLine(upperLine);
      } else {
        if (lower) GatherLine(lowerLine, SourceLine(sy), lowerMap_, lowerRuns_);
        GatherLine(upperLine, SourceLine(h - sy + 1), upperMap_, upperRuns_);
      }
      break;
    }
    case FadeOut: {
      // One draw per position, in the order of the pass.
      std::uint8_t* draw = fadeDraws_.data() + 1;
      const int f = frame_;
      RandomRun(9, fadeDraws_.size() - 1, [draw, f](std::size_t p, int r) { draw[p] = f >= r; });
      const std::uint8_t* draws = fadeDraws_.data();
      const std::int32_t* winner = winner_.data();
      MakeKeep(fadeKeep_, [&](std::size_t i) { return draws[winner[i]]; });
      if (lower) MaskLine(lowerLine, SourceLine(y), fadeKeep_);
      MaskLine(upperLine, SourceLine(my), fadeKeep_);
      break;
    }
    case Wipe:
      if (lower) MaskLine(lowerLine, SourceLine(y), wipeKeep_);
      MaskLine(upperLine, SourceLine(my), wipeKeep_);
      break;
    case DropOut:
      if (lower) CopyOrFill(lowerLine, y + geometry_.C);
      CopyOrFill(upperLine, std::llabs(geometry_.C) + my);
      break;
    default:
      break;
  }
}
